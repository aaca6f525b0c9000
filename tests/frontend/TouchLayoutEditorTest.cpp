// The touch-layout editor as a player uses it, with a finger or the mouse, on a desktop window
// and on a phone: drag a control, drop it on another, size it, mirror, reset; all kept. And
// without a pointer: the keys or the pad pick a control, move it, set it down or put it back.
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
#include "platform/UISystem.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TouchLayoutScene.h"
#include "state/SettingsKeys.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

// Drives the touch-layout editor through fed pointer, key and pad input and compares three views
// of a control: the layout the editor shows, the widget's rectangle on screen and the text in the
// store. The fixture opens the scene at a chosen window size and works in the canvas's reference
// pixels, converting to window pixels when it feeds a pointer. Pointer drags store on release; key
// moves hold a control first and store when it is set down. Drop tests use this rectangle check,
// in which boxes that merely touch along an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The raw text kept for a control, empty while nothing has been stored. The enum value is the
// index, so kTouchPlaceKeys must keep the order of TouchControl.
std::string Stored(TouchControl c) {
    return PlayerPrefs::GetString(kTouchPlaceKeys[static_cast<size_t>(c)]);
}

class TouchLayoutEditorTest : public SceneFixture {
  protected:
    // The window size is global state. Without putting it back, a phone-sized case would change
    // the layout of whichever test runs next.
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
        SceneFixture::TearDown();
    }
    // The size is set before the scene loads, so the editor is laid out for it, and the reference
    // size is read afterwards. It returns void because the ASSERT macros need that.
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
        // Callers think in reference pixels, but the input feed takes window pixels, and the two
        // differ whenever the canvas is scaled.
        auto at = [](Vector2 reference) { return CanvasScaler::ToScreen(reference); };
        mouse ? Input::Feed().MouseDown(at(from)) : Input::Feed().TouchDown(0, at(from));
        Frames(1);
        for (int step = 1; step <= 4; ++step) {
            // Moves in quarters with a frame after each, so the editor sees a real drag and not
            // one jump. A drag by -480 passes -120, -240, -360 and -480.
            const Vector2 to = at(from + by * (static_cast<float>(step) / 4.0f));
            mouse ? Input::Feed().MouseMove(to) : Input::Feed().TouchMove(0, to);
            Frames(1);
        }
        // Releases exactly where the last move ended, then runs a frame so that the drop is
        // handled before the caller looks.
        mouse ? Input::Feed().MouseUp(at(from + by)) : Input::Feed().TouchUp(0, at(from + by));
        Frames(1);
    }
    // A drag of zero length: the pointer goes down, stays and comes up, so the control is selected
    // without changing place.
    void Tap(Vector2 reference) { DragBy(reference, {0, 0}); }
    // Taken from the layout as shown, so on a mirrored screen this is the mirrored centre and not
    // the stored one.
    Vector2 Center(TouchControl c) const { return editor->Shown()[c].center; }
    // Measured on the widget itself. Comparing it with Center() shows whether the widget really
    // follows the layout.
    Rect OnScreen(TouchControl c) const {
        return editor->controls[static_cast<size_t>(c)]->GetComponent<UIRect>()->ScreenRect();
    }
    // Clicks the component directly, with no pointer and no focus involved, so it does not test
    // whether the button can be reached. The Tab tests cover that.
    void Press(const char* button) {
        GameObject* b = Engine::Get().Find(button);
        ASSERT_NE(b, nullptr) << button;
        b->GetComponent<Button>()->Click();
        Frames(1);
    }

    // A key (or pad button) down and up within one frame, and the frame after it.
    void Key(const char* inputButton, int times = 1) {
        for (int i = 0; i < times; ++i) {
            // Each tap gets its own frame. Several taps fed in one frame could not be told apart
            // as separate presses.
            Input::Feed().TapButton(inputButton);
            Frames(1);
        }
    }
    // An empty name stands for no focus, so the result can be compared without a null check.
    static std::string Focus() {
        const GameObject* f = Engine::Get().GetSystem<UISystem>().FocusedObject();
        return f ? f->name : "";
    }
    // Tab until the focus is on `name`; fails the test when Tab never gets there.
    void TabTo(const std::string& name) {
        // Presses nothing when the focus is already there. The limit of 32 ends the search when
        // the target is not in the Tab order, and the check below then reports it.
        for (int i = 0; i < 32 && Focus() != name; ++i)
            Key(ui_input::kNext);
        ASSERT_EQ(Focus(), name) << "Tab does not reach it";
    }
    static std::string Widget(TouchControl c) { return "Edit" + std::string(TouchControlName(c)); }
    // Searches afresh instead of testing the editor member, which still points at the old
    // component after its scene has gone.
    bool EditorShown() const { return Engine::Get().FindObjectOfType<TouchLayoutEditor>(); }

    TouchLayoutEditor* editor = nullptr;
    Vector2 screen{0.0f};
};

// One way to drag: the window size and whether the mouse or a finger does it. The name becomes
// part of the test's name.
struct DragCase {
    const char* name;
    int width, height;
    bool mouse;
};

// GoogleTest finds this by argument type and prints the name for a failing case instead of the
// bytes of the struct.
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
    // The pointer goes down 30 right of and 20 below the centre. If the control jumped under it,
    // the centre would end off by just that much, far beyond the tolerance.
    EXPECT_NEAR(Center(TouchControl::Punch).x, moved.x, 0.01f);
    EXPECT_NEAR(Center(TouchControl::Punch).y, moved.y, 0.01f);
    EXPECT_NEAR(OnScreen(TouchControl::Punch).Center().x, moved.x, 0.01f);
    EXPECT_EQ(editor->Selected(), TouchControl::Punch);
    EXPECT_EQ(Stored(TouchControl::Punch),
              FormatTouchPlace(editor->Shown()[TouchControl::Punch], screen));
    // Loading must give back exactly the shown place. This holds only if the shown place survives
    // the trip through its stored text without rounding.
    EXPECT_EQ(LoadTouchLayout(screen)[TouchControl::Punch], editor->Shown()[TouchControl::Punch]);

    // Dragged far past the edge: held on the screen.
    DragBy(Center(TouchControl::Joystick), {-2000, 3000}, c.mouse);
    // y grows downwards, so this drag leaves by the lower left corner. The left edge stops at 0
    // and the lower edge at the screen height, with the whole control still visible.
    const Rect stick = OnScreen(TouchControl::Joystick);
    EXPECT_NEAR(stick.x, 0.0f, 0.01f);
    EXPECT_NEAR(stick.y + stick.height, screen.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Pointers, TouchLayoutEditorDragTest,
                         ::testing::Values(DragCase{"FingerOnADesktopWindow", 1280, 720, false},
                                           DragCase{"MouseOnADesktopWindow", 1280, 720, true},
                                           DragCase{"FingerOnAPhone", 844, 390, false}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             // The name ends up in the test's full name, so GoogleTest wants it
                             // unique within the suite and made of letters and digits.
                             return std::string(info.param.name);
                         });

TEST_F(TouchLayoutEditorTest, ControlDroppedOnAnotherStepsAsideAndTheOtherStays) {
    Open(844, 390);
    const Vector2 punch = Center(TouchControl::Punch);
    const Vector2 kick = Center(TouchControl::Kick);
    // Drops the kick 10 right of and 5 below the punch's centre, so the two certainly collide. The
    // small offset avoids the special case of equal centres.
    DragBy(kick, punch - kick + Vector2(10, 5));
    EXPECT_EQ(Center(TouchControl::Punch), punch);
    EXPECT_FALSE(Overlap(OnScreen(TouchControl::Kick), OnScreen(TouchControl::Punch)));
    // Stepping clear of the punch could push the kick onto a third control, so its footprint is
    // compared with that of each other control. The kick itself is skipped, as it overlaps itself.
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
    // The pause button is not a TouchControl and cannot be moved here. It appears as a sketch,
    // found by name, and the loop over the controls would miss it.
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
    // Each press adds 0.1, so two presses take the block from 1.0 to 1.2. Its width follows, from
    // 160 to 192, and the label and the slider show the same size as 120 percent.
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, 1.2f);
    EXPECT_EQ(OnScreen(TouchControl::Block).width, 160.0f * 1.2f);
    EXPECT_EQ(editor->selectedLabel->text, "BLOCK  120 %");
    EXPECT_EQ(editor->sizeSlider->value, 120.0f);

    editor->sizeSlider->SetValue(60.0f);  // as a drag along the slider sets it
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, 0.6f);
    // The size is the last field of the stored text, in whole percent. Cutting from the last space
    // gives " 60" for a scale of 0.6.
    EXPECT_EQ(Stored(TouchControl::Block).substr(Stored(TouchControl::Block).rfind(' ')), " 60");
    // Five presses from 60 percent run into the lower limit, and the presses left over must not go
    // below it.
    for (int i = 0; i < 5; ++i)
        Press("ShrinkButton");
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, kTouchMinScale);

    // The tools follow the touched control: the tag keeps its own size.
    Tap(Center(TouchControl::Tag));
    // Selecting the tag moves the slider to the tag's size. That change must not be written back
    // to the block, which the next check confirms.
    EXPECT_EQ(editor->sizeSlider->value, 100.0f);
    EXPECT_FLOAT_EQ(editor->Shown()[TouchControl::Block].scale, kTouchMinScale);
}

TEST_F(TouchLayoutEditorTest, MirrorSwapsTheSidesAndResetKeepsTheSideButNotThePlaces) {
    Open();
    const TouchLayout defaults = DefaultTouchLayout(screen);
    // Moves the dodge off its default first, since otherwise the reset below would have nothing to
    // undo.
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
    // The reset restores the default place, but the screen stays mirrored, so the control appears
    // at width minus x. On a width of 1280, a default x of 1000 would show at 280.
    EXPECT_EQ(Center(TouchControl::Dodge).x, screen.x - defaults[TouchControl::Dodge].center.x);

    Press("MirrorButton");
    // Mirroring back must give the defaults exactly. An error from flipping the places twice would
    // show up here.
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
    // The click only asks for the scene. The frames let it load and take its first step before the
    // editor is looked for.
    Frames(2);
    ASSERT_NE(Engine::Get().FindObjectOfType<TouchLayoutEditor>(), nullptr);
    Press("DoneButton");
    Frames(1);
    EXPECT_EQ(Engine::Get().FindObjectOfType<TouchLayoutEditor>(), nullptr);
    EXPECT_NE(Engine::Get().Find(mainmenu::kPlayButton), nullptr);
}

TEST_F(TouchLayoutEditorTest, TabReachesEveryControlAndToolAndTheFocusedControlIsSelected) {
    Open(844, 390);
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const auto c = static_cast<TouchControl>(i);
        TabTo(Widget(c));
        EXPECT_EQ(editor->Selected(), c) << Widget(c);
        // The label goes on with the size after the title, as in "BLOCK  120 %", so only its
        // beginning is compared.
        EXPECT_EQ(editor->selectedLabel->text.substr(0, TouchControlTitle(c).size()),
                  TouchControlTitle(c));
    }
    for (const char* tool :
         {"ShrinkButton", "GrowButton", "MirrorButton", "ResetButton", "DoneButton"})
        TabTo(tool);
    // The size tools act on the control the keys last lit (Tab passes others on its way).
    TabTo("GrowButton");
    const TouchControl lit = editor->Selected();
    Key(ui_input::kSubmit);
    EXPECT_FLOAT_EQ(editor->Shown()[lit].scale, 1.1f);
    // Nobody else may have grown: Tab lit other controls on its way to the tool, and a late
    // selection change would resize one of those.
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const auto other = static_cast<TouchControl>(i);
        if (other == lit) continue;
        EXPECT_FLOAT_EQ(editor->Shown()[other].scale, 1.0f) << TouchControlName(other);
    }
}

struct KeyMoveCase {
    const char* name;
    int width, height;
};

void PrintTo(const KeyMoveCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchLayoutEditorKeysTest : public TouchLayoutEditorTest,
                                  public ::testing::WithParamInterface<KeyMoveCase> {};

TEST_P(TouchLayoutEditorKeysTest, EnterPicksUpArrowsMoveAndEnterSetsDownWhereTheBoutFindsIt) {
    Open(GetParam().width, GetParam().height);
    const Vector2 start = Center(TouchControl::Punch);
    TabTo(Widget(TouchControl::Punch));
    Key(ui_input::kSubmit);
    // Stops here if nothing was picked up. The arrows would then move the focus, and the checks
    // below would fail for the wrong reason.
    ASSERT_EQ(editor->Held(), TouchControl::Punch);
    EXPECT_EQ(editor->hintLabel->text, TouchLayoutEditor::kHeldHint);

    // Into the free corner beyond it; Tab does not take the focus off a held control either.
    Key(ui_input::kRight, 2);
    Key(ui_input::kDown);
    Key(ui_input::kNext);
    // Two steps right and one down, with no share from the Tab press. The place is free and on the
    // screen, so nothing shifts it and exact equality holds.
    const Vector2 moved = start + Vector2(2, 1) * TouchLayoutEditor::kKeyStep;
    EXPECT_EQ(Center(TouchControl::Punch), moved);
    EXPECT_EQ(OnScreen(TouchControl::Punch).Center(), moved);
    EXPECT_EQ(Focus(), Widget(TouchControl::Punch)) << "the arrows walked the focus away";
    // A held move is provisional. Nothing reaches the store until it is set down, which is what
    // lets the back key drop the move.
    EXPECT_EQ(Stored(TouchControl::Punch), "") << "kept before it was set down";

    Key(ui_input::kSubmit);
    EXPECT_FALSE(editor->Held().has_value());
    EXPECT_EQ(editor->hintLabel->text, TouchLayoutEditor::kHint);
    EXPECT_EQ(Center(TouchControl::Punch), moved);
    EXPECT_EQ(LoadTouchLayout(screen)[TouchControl::Punch], editor->Shown()[TouchControl::Punch]);

    // Now the arrows walk the focus again.
    Key(ui_input::kRight);
    EXPECT_NE(Focus(), Widget(TouchControl::Punch));
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchLayoutEditorKeysTest,
                         ::testing::Values(KeyMoveCase{"DesktopWindow", 1280, 720},
                                           KeyMoveCase{"Phone", 844, 390}),
                         [](const ::testing::TestParamInfo<KeyMoveCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TouchLayoutEditorTest, HeldPadDirectionGlidesAndTheControlSettlesClearOfTheOthers) {
    Open(844, 390);
    const Vector2 start = Center(TouchControl::Punch);
    const Vector2 kick = Center(TouchControl::Kick);
    TabTo(Widget(TouchControl::Punch));
    Key(ui_input::kSubmit);
    // The d-pad does not repeat: held, it steps once, then glides after a short wait.
    Input::Feed().PressButton(ui_input::kLeft);
    // The key stays down for the whole second. The control takes one step at once, waits for
    // kGlideDelay and then glides for the rest of the time.
    Advance(1.0f);
    Input::Feed().ReleaseButton(ui_input::kLeft);
    Frames(1);
    // With a step of 10, a speed of 100 and a delay of 0.4, for instance, this would be 10 + 100 *
    // 0.6 = 70. The tolerance below allows for the time being cut into frames.
    const float glided = TouchLayoutEditor::kKeyStep +
                         TouchLayoutEditor::kGlideSpeed * (1.0f - TouchLayoutEditor::kGlideDelay);
    EXPECT_NEAR(start.x - Center(TouchControl::Punch).x, glided, 12.0f);
    EXPECT_EQ(Center(TouchControl::Punch).y, start.y);

    // Set down over the kick: it moves aside, the kick stays.
    editor->MoveHeld(kick - Center(TouchControl::Punch));
    Key(ui_input::kSubmit);
    EXPECT_EQ(Center(TouchControl::Kick), kick);
    EXPECT_FALSE(Overlap(OnScreen(TouchControl::Punch), OnScreen(TouchControl::Kick)));
}

TEST_F(TouchLayoutEditorTest, EnterRightAfterTheHeldControlReachesAnotherSetsItDown) {
    Open();
    const Vector2 kick = Center(TouchControl::Kick);
    // Measured once before the move. It stays valid because the kick must not give way to a held
    // control.
    const Rect kickFootprint =
        TouchFootprint(TouchControl::Kick, editor->Shown()[TouchControl::Kick]);
    TabTo(Widget(TouchControl::Punch));
    Key(ui_input::kSubmit);
    // One step at a time until its middle lies on the kick, then Enter at once: the focus is
    // still on the held control, not on whatever the kick uncovered or the screen's default.
    for (int i = 0; i < 40 && Center(TouchControl::Punch).x > kickFootprint.x + kickFootprint.width;
         ++i)
        Key(ui_input::kLeft);
    ASSERT_LT(Center(TouchControl::Punch).x, kickFootprint.x + kickFootprint.width);
    Key(ui_input::kSubmit);
    ASSERT_TRUE(EditorShown()) << "Enter pressed DONE";
    EXPECT_FALSE(editor->Held().has_value());
    EXPECT_EQ(Center(TouchControl::Kick), kick);
    EXPECT_FALSE(Overlap(OnScreen(TouchControl::Punch), OnScreen(TouchControl::Kick)));
    EXPECT_EQ(Focus(), Widget(TouchControl::Punch));
}

TEST_F(TouchLayoutEditorTest, BackPutsTheHeldControlBackAndWithNothingHeldLeaves) {
    Open();
    // A copy, not a reference, so it keeps the old place while the control moves.
    const TouchPlace before = editor->Shown()[TouchControl::Tag];
    TabTo(Widget(TouchControl::Tag));
    Key(ui_input::kSubmit);
    Key(ui_input::kDown, 4);
    Input::Feed().Back();
    Frames(1);
    // Must stop the test on failure, since the next lines use the editor, which would be gone with
    // its scene.
    ASSERT_TRUE(EditorShown()) << "the back key left with a control held";
    EXPECT_FALSE(editor->Held().has_value());
    EXPECT_EQ(editor->Shown()[TouchControl::Tag], before);
    EXPECT_EQ(Stored(TouchControl::Tag), "");

    Input::Feed().Back();
    Frames(2);
    EXPECT_FALSE(EditorShown());
    EXPECT_NE(Engine::Get().Find(mainmenu::kPlayButton), nullptr);
}

// A tool under test. The second field is the object name of its button, which is also what TabTo
// compares the focus with.
struct ToolKeyCase {
    const char* name;
    const char* tool;
};

void PrintTo(const ToolKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchLayoutEditorToolKeysTest : public TouchLayoutEditorTest,
                                      public ::testing::WithParamInterface<ToolKeyCase> {};

// A control moved by keys, then a tool pressed with Enter: each does what its tap does.
TEST_P(TouchLayoutEditorToolKeysTest, EnterOnAToolDoesWhatATapDoes) {
    Open();
    const TouchLayout defaults = DefaultTouchLayout(screen);
    TabTo(Widget(TouchControl::Hammer));
    Key(ui_input::kSubmit);
    Key(ui_input::kLeft, 5);
    // Sets the control down. While it is held, Tab would not take the focus to the tool.
    Key(ui_input::kSubmit);
    const TouchPlace moved = editor->Shown()[TouchControl::Hammer];
    // If the keys had not moved the hammer, the reset case would pass without resetting anything.
    ASSERT_NE(moved, defaults[TouchControl::Hammer]);

    const std::string tool = GetParam().tool;
    TabTo(tool);
    Key(ui_input::kSubmit);
    Frames(1);
    if (tool == "ResetButton") {
        EXPECT_EQ(editor->Shown(), defaults);
        EXPECT_EQ(Stored(TouchControl::Hammer),
                  FormatTouchPlace(defaults[TouchControl::Hammer], screen));
    } else if (tool == "MirrorButton") {
        EXPECT_TRUE(editor->Shown().mirrored);
        EXPECT_EQ(PlayerPrefs::GetInt(kTouchMirrorKey), 1);
        // Mirroring changes the view but not the stored place, which stays as arranged for the
        // right hand.
        EXPECT_EQ(Stored(TouchControl::Hammer), FormatTouchPlace(moved, screen));
    } else {
        EXPECT_FALSE(EditorShown());
        // DONE has removed the editor, so the place is read from the store. The moved hammer must
        // have been kept when it was set down, with no separate save.
        EXPECT_EQ(LoadTouchLayout(screen)[TouchControl::Hammer], moved);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, TouchLayoutEditorToolKeysTest,
                         ::testing::Values(ToolKeyCase{"Reset", "ResetButton"},
                                           ToolKeyCase{"Mirror", "MirrorButton"},
                                           ToolKeyCase{"Done", "DoneButton"}),
                         [](const ::testing::TestParamInfo<ToolKeyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tb::test
