// The accessibility screen as a player uses it: a tap (or Enter on the focused button) flips a
// switch, shows it and stores it; the size buttons resize the screen at once within their range;
// reset brings the defaults back; the settings panel leads here and back leads there.
#include "frontend/AccessibilityScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/UIRect.h"
#include "platform/UISystem.h"
#include "state/AccessibilitySettings.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

// Loads the game's Accessibility scene and works it through fed touches and buttons, then compares
// three views of each change: the settings read back with Load(), the labels and colours on
// screen, and the live CanvasScaler::uiScale. Input is only queued by the feed, so each helper
// runs frames before a test checks the result. The screen pointer belongs to the loaded scene, and
// Open() has to fetch it again after every reload that a test goes on to inspect.
class AccessibilityScreenTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Open();
    }
    void Open() {
        Engine::Get().LoadSceneImmediate("Accessibility");
        Frames(1);
        screen = Engine::Get().FindObjectOfType<AccessibilityScreen>();
        // A fatal assertion leaves only this function. During SetUp() gtest then skips the test
        // body, but a test that calls Open() itself would carry on.
        ASSERT_NE(screen, nullptr);
    }
    // A finger down and up on the button's centre, as a thumb (or the mouse) presses it.
    void Tap(const char* name) {
        GameObject* b = Engine::Get().Find(name);
        ASSERT_NE(b, nullptr) << name;
        // The centre is worked out anew for each tap, because the size buttons change the layout
        // and a remembered position could miss.
        const Vector2 at = Engine::Get().GetSystem<UISystem>().ScreenCenterOf(b);
        Input::Feed().TouchDown(0, at);
        // Down and up go into separate frames so that the UI sees a press first and a release
        // after it.
        Frames(1);
        Input::Feed().TouchUp(0, at);
        Frames(2);
    }
    void Key(const char* inputButton) {
        Input::Feed().TapButton(inputButton);
        Frames(2);
    }
    static std::string Focus() {
        const GameObject* f = Engine::Get().GetSystem<UISystem>().FocusedObject();
        return f ? f->name : "";
    }

    AccessibilityScreen* screen = nullptr;
};

// The pointer to member lets one loop read a different setting for each button.
struct SwitchRow {
    const char* button;
    bool AccessibilitySettings::*field;
};

TEST_F(AccessibilityScreenTest, ATapFlipsEachSwitchShowsItAndStoresItAtOnce) {
    const SwitchRow rows[] = {
        {"HoldToRepeatButton", &AccessibilitySettings::holdToRepeat},
        {"CameraShakeButton", &AccessibilitySettings::cameraShake},
        {"SlowMotionFlashesButton", &AccessibilitySettings::slowMotionFlashes},
    };
    for (const SwitchRow& row : rows) {
        SCOPED_TRACE(row.button);
        const bool before = AccessibilitySettings::Load().*row.field;
        // Two taps per switch: one that starts off is expected on and then off. Both labels and
        // colours are covered whatever the default, and the switch ends as it began.
        for (const bool expected : {!before, before}) {
            Tap(row.button);
            EXPECT_EQ(AccessibilitySettings::Load().*row.field, expected);
            const GameObject* b = Engine::Get().Find(row.button);
            EXPECT_EQ(b->GetComponentInChildren<Text>()->text, expected ? "ON" : "OFF");
            EXPECT_EQ(b->GetComponent<Image>()->color,
                      expected ? screen->onColor : screen->offColor);
        }
    }
}

TEST_F(AccessibilityScreenTest, TheKeysWalkTheSwitchesAndEnterFlipsTheFocusedOne) {
    // No key has been pressed yet, so the screen itself must put the focus on the first switch.
    EXPECT_EQ(Focus(), "HoldToRepeatButton");
    Key(ui_input::kSubmit);
    EXPECT_TRUE(AccessibilitySettings::Load().holdToRepeat);
    Key(ui_input::kDown);
    EXPECT_EQ(Focus(), "CameraShakeButton");
    Key(ui_input::kSubmit);
    EXPECT_FALSE(AccessibilitySettings::Load().cameraShake);
}

TEST_F(AccessibilityScreenTest, TheSizeButtonsResizeTheScreenAtOnceAndStopAtTheirEnds) {
    const auto titleHeight = [] {
        return Engine::Get().Find("Title")->GetComponent<UIRect>()->PixelRect().height;
    };
    // Measured before any resize; the later heights are checked as ratios of it, so the test
    // doesn't depend on the title's authored size.
    const float authored = titleHeight();
    Tap("LargerUiButton");
    EXPECT_EQ(AccessibilitySettings::Load().uiScalePercent, 110);
    EXPECT_FLOAT_EQ(CanvasScaler::uiScale, 1.1f);
    EXPECT_NEAR(titleHeight(), authored * 1.1f, 0.01f) << "laid out again at once";
    EXPECT_EQ(screen->uiScale->text, "110%");
    // If each tap moves ten points like the first, four more from 110 would reach 150. The six
    // taps down cover 60 points and still end at 80, so the upper limit has to stop the climb at
    // 140 or lower.
    for (int i = 0; i < 4; ++i)
        Tap("LargerUiButton");
    EXPECT_EQ(AccessibilitySettings::Load().uiScalePercent, AccessibilitySettings::kMaxUiScale);
    for (int i = 0; i < 6; ++i)
        Tap("SmallerUiButton");
    EXPECT_EQ(AccessibilitySettings::Load().uiScalePercent, AccessibilitySettings::kMinUiScale);
    EXPECT_EQ(screen->uiScale->text, "80%");
    EXPECT_NEAR(titleHeight(), authored * 0.8f, 0.01f);
}

TEST_F(AccessibilityScreenTest, ResetBringsEveryDefaultBackAndStoresIt) {
    AccessibilitySettings{.holdToRepeat = true,
                          .cameraShake = false,
                          .slowMotionFlashes = false,
                          .uiScalePercent = 120}
        .Save();
    // The screen from SetUp() was built before these settings were saved, so the scene is loaded
    // again to pick them up. The 120% check proves that it did, and that reset has something to
    // undo.
    Open();
    EXPECT_EQ(screen->uiScale->text, "120%");
    Tap("ResetButton");
    EXPECT_EQ(AccessibilitySettings::Load(), AccessibilitySettings{});
    EXPECT_FLOAT_EQ(CanvasScaler::uiScale, 1.0f);
    EXPECT_EQ(screen->uiScale->text, "100%");
}

TEST_F(AccessibilityScreenTest, MainMenuSettingsLeadHereAndBackOrEscapeLeadThere) {
    Engine& engine = Engine::Get();
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "escape" : "back button");
        engine.LoadSceneImmediate("MainMenu");
        Frames(2);
        // The order matters: the second button is looked up only after the first click has had its
        // frames to open the settings panel.
        for (const char* name : {"SettingsButton", "SettingsAccessibilityButton"}) {
            GameObject* b = engine.Find(name);
            ASSERT_NE(b, nullptr) << name;
            b->GetComponent<Button>()->Click();
            Frames(2);
        }
        EXPECT_EQ(engine.ActiveSceneName(), "Accessibility");
        if (byEscape) {
            Input::Feed().Back();
            Frames(2);
        } else {
            Tap("BackButton");
        }
        EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
    }
}

}  // namespace
}  // namespace tb::test
