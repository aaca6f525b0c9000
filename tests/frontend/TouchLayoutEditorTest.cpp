// The touch-layout editor as a player uses it, with a finger or the mouse, on a desktop window
// and on a phone: drag a control, drop it on another, size it, mirror, reset; all kept.
#include "frontend/TouchLayoutEditor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SettingsStore.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UIRect.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SceneRegistry.h"
#include "scenes/TouchLayoutScene.h"
#include "state/SettingsKeys.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Stored(TouchControl c) {
    return PlayerPrefs::GetString(kTouchPlaceKeys[static_cast<size_t>(c)]);
}

class TouchLayoutEditorTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterScenes();
    }
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
        EngineFixture::TearDown();
    }
    void Open(int width = 1280, int height = 720) {
        Screen::width = width;
        Screen::height = height;
        Engine::Get().LoadSceneImmediate(kTouchLayoutScene);
        Frames(1);
        editor = Engine::Get().FindObjectOfType<TouchLayoutEditor>();
        ASSERT_NE(editor, nullptr);
        screen = CanvasScaler::ReferenceSize();
    }
    // A press, a drag in steps and a release, by a finger or the mouse, in reference pixels.
    void DragBy(Vector2 from, Vector2 by, bool mouse = false) {
        auto at = [](Vector2 reference) { return CanvasScaler::ToScreen(reference); };
        mouse ? Input::Feed().MouseDown(at(from)) : Input::Feed().TouchDown(0, at(from));
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            const Vector2 to = at(from + by * (static_cast<float>(step) / 4.0f));
            mouse ? Input::Feed().MouseMove(to) : Input::Feed().TouchMove(0, to);
            Frames(1);
        }
        mouse ? Input::Feed().MouseUp(at(from + by)) : Input::Feed().TouchUp(0, at(from + by));
        Frames(1);
    }
    void Tap(Vector2 reference) { DragBy(reference, {0, 0}); }
    Vector2 Center(TouchControl c) const { return editor->Shown()[c].center; }
    Rect OnScreen(TouchControl c) const {
        return editor->controls[static_cast<size_t>(c)]->GetComponent<UIRect>()->ScreenRect();
    }
    void Press(const char* button) {
        GameObject* b = Engine::Get().Find(button);
        ASSERT_NE(b, nullptr) << button;
        b->GetComponent<Button>()->Click();
        Frames(1);
    }

    TouchLayoutEditor* editor = nullptr;
    Vector2 screen{0.0f};
};

struct DragCase {
    const char* name;
    int width, height;
    bool mouse;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchLayoutEditorDragTest : public TouchLayoutEditorTest,
                                  public ::testing::WithParamInterface<DragCase> {};

TEST_P(TouchLayoutEditorDragTest, DraggedControlFollowsThePointerAndIsThereInTheBoutLayout) {
    const DragCase& c = GetParam();
    Open(c.width, c.height);
    const Vector2 start = Center(TouchControl::Punch);
    EXPECT_EQ(OnScreen(TouchControl::Punch).Center(), start);

    // Grabbed off its centre: it keeps the grip, it does not jump under the pointer.
    DragBy(start + Vector2(30, 20), {-480, -330}, c.mouse);
    const Vector2 moved = start + Vector2(-480, -330);  // a free place above the others
    EXPECT_NEAR(Center(TouchControl::Punch).x, moved.x, 0.01f);
    EXPECT_NEAR(Center(TouchControl::Punch).y, moved.y, 0.01f);
    EXPECT_NEAR(OnScreen(TouchControl::Punch).Center().x, moved.x, 0.01f);
    EXPECT_EQ(editor->Selected(), TouchControl::Punch);
    EXPECT_EQ(Stored(TouchControl::Punch),
              FormatTouchPlace(editor->Shown()[TouchControl::Punch], screen));
    EXPECT_EQ(LoadTouchLayout(screen)[TouchControl::Punch], editor->Shown()[TouchControl::Punch]);

    // Dragged far past the edge: held on the screen.
    DragBy(Center(TouchControl::Joystick), {-2000, 3000}, c.mouse);
    const Rect stick = OnScreen(TouchControl::Joystick);
    EXPECT_NEAR(stick.x, 0.0f, 0.01f);
    EXPECT_NEAR(stick.y + stick.height, screen.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Pointers, TouchLayoutEditorDragTest,
                         ::testing::Values(DragCase{"FingerOnADesktopWindow", 1280, 720, false},
                                           DragCase{"MouseOnADesktopWindow", 1280, 720, true},
                                           DragCase{"FingerOnAPhone", 844, 390, false}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TouchLayoutEditorTest, ControlDroppedOnAnotherStepsAsideAndTheOtherStays) {
    Open(844, 390);
    const Vector2 punch = Center(TouchControl::Punch);
    const Vector2 kick = Center(TouchControl::Kick);
    DragBy(kick, punch - kick + Vector2(10, 5));
    EXPECT_EQ(Center(TouchControl::Punch), punch);
    EXPECT_FALSE(Overlap(OnScreen(TouchControl::Kick), OnScreen(TouchControl::Punch)));
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const auto other = static_cast<TouchControl>(i);
        if (other == TouchControl::Kick) continue;
        EXPECT_FALSE(
            Overlap(TouchFootprint(TouchControl::Kick, editor->Shown()[TouchControl::Kick]),
                    TouchFootprint(other, editor->Shown()[other])))
            << TouchControlName(other);
    }
}

TEST_F(TouchLayoutEditorTest, ControlDroppedOnThePauseButtonLeavesItFree) {
    Open(844, 390);
    const Rect pause = Engine::Get().Find("PauseSketch")->GetComponent<UIRect>()->ScreenRect();
    DragBy(Center(TouchControl::Combo), pause.Center() - Center(TouchControl::Combo));
    EXPECT_FALSE(Overlap(OnScreen(TouchControl::Combo), pause));
    EXPECT_FALSE(
        Overlap(TouchFootprint(TouchControl::Combo, editor->Shown()[TouchControl::Combo]), pause));
}

TEST_F(TouchLayoutEditorTest, SizeToolsResizeTheControlLastTouched) {
    Open();
    Tap(Center(TouchControl::Block));
    ASSERT_EQ(editor->Selected(), TouchControl::Block);
    Press("GrowButton");
    Press("GrowButton");
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, 1.2f);
    EXPECT_EQ(OnScreen(TouchControl::Block).width, 160.0f * 1.2f);
    EXPECT_EQ(editor->selectedLabel->text, "BLOCK  120 %");
    EXPECT_EQ(editor->sizeSlider->value, 120.0f);

    editor->sizeSlider->SetValue(60.0f);  // as a drag along the slider sets it
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, 0.6f);
    EXPECT_EQ(Stored(TouchControl::Block).substr(Stored(TouchControl::Block).rfind(' ')), " 60");
    for (int i = 0; i < 5; ++i)
        Press("ShrinkButton");
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, kTouchMinScale);

    // The tools follow the touched control: the tag keeps its own size.
    Tap(Center(TouchControl::Tag));
    EXPECT_EQ(editor->sizeSlider->value, 100.0f);
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, kTouchMinScale);
}

TEST_F(TouchLayoutEditorTest, MirrorSwapsTheSidesAndResetKeepsTheSideButNotThePlaces) {
    Open();
    const TouchLayout defaults = DefaultTouchLayout(screen);
    DragBy(Center(TouchControl::Dodge), {-100, -60});

    Press("MirrorButton");
    EXPECT_TRUE(editor->Shown().mirrored);
    EXPECT_EQ(editor->mirrorLabel->text, "MIRROR: ON");
    EXPECT_GT(Center(TouchControl::Joystick).x, screen.x * 0.5f);
    EXPECT_LT(Center(TouchControl::Punch).x, screen.x * 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt(kTouchMirrorKey), 1);
    // Stored as arranged for the right hand, so mirroring back gives the same places.
    EXPECT_EQ(Stored(TouchControl::Punch), FormatTouchPlace(defaults[TouchControl::Punch], screen));

    Press("ResetButton");
    EXPECT_TRUE(editor->Shown().mirrored);
    EXPECT_EQ(Stored(TouchControl::Dodge), FormatTouchPlace(defaults[TouchControl::Dodge], screen));
    EXPECT_EQ(Center(TouchControl::Dodge).x, screen.x - defaults[TouchControl::Dodge].center.x);

    Press("MirrorButton");
    EXPECT_EQ(editor->Shown(), defaults);
    EXPECT_EQ(PlayerPrefs::GetInt(kTouchMirrorKey), 0);
}

TEST_F(TouchLayoutEditorTest, SettingsPanelLeadsToTheEditorAndDoneLeadsBack) {
    Engine::Get().LoadSceneImmediate("MainMenu");
    Frames(1);
    Press(mainmenu::kSettingsButton);
    GameObject* touch = Engine::Get().Find(mainmenu::kTouchLayoutButton);
    ASSERT_NE(touch, nullptr);
    touch->GetComponent<Button>()->Click();
    Frames(2);
    ASSERT_NE(Engine::Get().FindObjectOfType<TouchLayoutEditor>(), nullptr);
    Press("DoneButton");
    Frames(1);
    EXPECT_EQ(Engine::Get().FindObjectOfType<TouchLayoutEditor>(), nullptr);
    EXPECT_NE(Engine::Get().Find(mainmenu::kPlayButton), nullptr);
}

}  // namespace
}  // namespace tb::test
