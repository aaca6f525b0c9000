// The controls screen as a player uses it: click a key button, press the new key; the table
// and the line under it say what happened; Esc keeps the old key; reset restores all.
#include "frontend/ControlsScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "platform/Text.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using namespace keycode;

class ControlsScreenTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        KeyBindings::Get().ResetToDefaults();
        RegisterScenes();
        Engine::Get().LoadSceneImmediate("Controls");
        Frames(1);
        screen = Engine::Get().FindObjectOfType<ControlsScreen>();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        KeyBindings::Get().ResetToDefaults();
        EngineFixture::TearDown();
    }
    void ClickKey(const char* action, int slot) {
        GameObject* b = Engine::Get().Find(std::string("Key") + action + std::to_string(slot));
        ASSERT_NE(b, nullptr) << action;
        b->GetComponent<Button>()->Click();
        Frames(1);
    }
    void PressKey(int code) {
        Input::Feed().KeyDown(code);
        Frames(1);
    }
    std::string Label(KeyAction a, size_t slot) const {
        return screen->keyLabels[static_cast<size_t>(a)][slot]->text;
    }
    std::string Message() const { return screen->message->text; }

    ControlsScreen* screen = nullptr;
};

TEST_F(ControlsScreenTest, EveryActionIsListedWithItsKeys) {
    for (size_t a = 0; a < kKeyActionCount; ++a) {
        const auto action = static_cast<KeyAction>(a);
        const std::string want(KeyBindings::KeyName(KeyBindings::Defaults(action)[0]));
        EXPECT_EQ(Label(action, 0), want) << KeyBindings::ActionName(action);
    }
    EXPECT_EQ(Label(KeyAction::WalkUp, 1), "W");
    EXPECT_EQ(Label(KeyAction::Punch, 1), "-");
}

TEST_F(ControlsScreenTest, PressingANewKeyRebindsAndATakenKeySwapsWithAMessage) {
    ClickKey("Punch", 1);
    EXPECT_TRUE(screen->Listening());
    EXPECT_EQ(Label(KeyAction::Punch, 0), "...");
    PressKey(kK);
    EXPECT_FALSE(screen->Listening());
    EXPECT_EQ(Label(KeyAction::Punch, 0), "K");
    EXPECT_EQ(Label(KeyAction::Kick, 0), "J");
    EXPECT_NE(Message().find("Kick now has J"), std::string::npos) << Message();
}

TEST_F(ControlsScreenTest, ReservedKeyIsRefusedAndTheScreenKeepsListening) {
    ClickKey("Dodge", 1);
    PressKey(kTab);
    EXPECT_TRUE(screen->Listening());
    EXPECT_NE(Message().find("Tab"), std::string::npos) << Message();
    EXPECT_EQ(KeyBindings::Get().Keys(KeyAction::Dodge)[0], kSpace);
    PressKey(kD);  // Walk right's second key moves over; it keeps the arrow
    EXPECT_EQ(Label(KeyAction::Dodge, 0), "D");
    EXPECT_EQ(Label(KeyAction::WalkRight, 1), "Space");
}

TEST_F(ControlsScreenTest, EscapeKeepsTheKeyAndResetRestoresAll) {
    ClickKey("Kick", 1);
    Input::Feed().Back();
    Frames(1);
    EXPECT_FALSE(screen->Listening());
    EXPECT_EQ(Label(KeyAction::Kick, 0), "K");
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Controls") << "Esc while listening stays";

    ClickKey("Tag", 1);
    PressKey(kJ);
    ASSERT_EQ(Label(KeyAction::Tag, 0), "J");
    Engine::Get().Find("ResetButton")->GetComponent<Button>()->Click();
    Frames(1);
    EXPECT_EQ(Label(KeyAction::Tag, 0), "T");
    EXPECT_EQ(Label(KeyAction::Punch, 0), "J");
    EXPECT_EQ(SettingsStore::Get().GetString("Keys.Tag"), "T");
}

// Reached from the main menu's settings, and back.
TEST_F(ControlsScreenTest, MainMenuSettingsLeadHereAndBackLeadsThere) {
    Engine& engine = Engine::Get();
    engine.LoadSceneImmediate("MainMenu");
    Frames(2);
    auto click = [&](const char* name) {
        GameObject* b = engine.Find(name);
        ASSERT_NE(b, nullptr) << name;
        b->GetComponent<Button>()->Click();
        Frames(2);
    };
    click("SettingsButton");
    click("SettingsControlsButton");
    EXPECT_EQ(engine.ActiveSceneName(), "Controls");
    click("BackButton");
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
}

}  // namespace
}  // namespace tb::test
