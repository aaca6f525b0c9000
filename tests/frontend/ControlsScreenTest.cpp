// The controls screen as a player uses it: click a key button, press the new key; the table
// and the line under it say what happened; Esc keeps the old key; reset restores all.
#include "frontend/ControlsScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "platform/Text.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

using namespace keycode;

class ControlsScreenTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        KeyBindings::Get().ResetToDefaults();
        Engine::Get().LoadSceneImmediate("Controls");
        Frames(1);
        screen = Engine::Get().FindObjectOfType<ControlsScreen>();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        KeyBindings::Get().ResetToDefaults();
        SceneFixture::TearDown();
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
    void ClickPad(const char* action) {
        GameObject* b = Engine::Get().Find(std::string("Pad") + action);
        ASSERT_NE(b, nullptr) << action;
        b->GetComponent<Button>()->Click();
        Frames(1);
    }
    std::string PadLabel(KeyAction a) const {
        return screen->padLabels[static_cast<size_t>(a)]->text;
    }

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

TEST_F(ControlsScreenTest, APadButtonIsRemappedByPressingTheNewOne) {
    EXPECT_EQ(PadLabel(KeyAction::Kick), "B");
    ClickPad("Punch");
    EXPECT_TRUE(screen->ListeningForPad());
    EXPECT_EQ(PadLabel(KeyAction::Punch), "...");
    // B is also the menus' back key: as the answer to a listening pad button it binds.
    Input::Feed().PadDown(1);
    Input::Feed().Back();
    Frames(1);
    EXPECT_FALSE(screen->Listening());
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Controls") << "the back key was the answer";
    EXPECT_EQ(PadLabel(KeyAction::Punch), "B");
    EXPECT_EQ(PadLabel(KeyAction::Kick), "A");
    EXPECT_EQ(Message(), "Punch: B; Kick now has A");
    EXPECT_EQ(SettingsStore::Get().GetString("Pad.Punch"), "B");
    // A key pressed while a pad button listens is no answer; Start (the back key) keeps it.
    ClickPad("Dodge");
    PressKey(kJ);
    EXPECT_TRUE(screen->ListeningForPad());
    Input::Feed().Back();
    Frames(1);
    EXPECT_FALSE(screen->Listening());
    EXPECT_EQ(PadLabel(KeyAction::Dodge), "Y");
    EXPECT_EQ(Message(), "Dodge unchanged");
    // Reset brings the buttons back with the keys.
    Engine::Get().Find("ResetButton")->GetComponent<Button>()->Click();
    Frames(1);
    EXPECT_EQ(PadLabel(KeyAction::Punch), "A");
    EXPECT_EQ(PadLabel(KeyAction::Kick), "B");
}

// The pad's A clicks the focused pad button as it goes down: it binds A rather than start the
// listening over.
TEST_F(ControlsScreenTest, ThePadsAButtonCanBeBoundFromItsOwnClick) {
    KeyBindings::Get().RebindPad(KeyAction::Punch, 7);
    GameObject* dodge = Engine::Get().Find("PadDodge");
    Engine::Get().FindObjectOfType<EventSystem>()->SetSelectedGameObject(dodge);
    Input::Feed().TapButton(ui_input::kSubmit);  // A: a click that starts the listening
    Frames(1);
    ASSERT_TRUE(screen->ListeningForPad());
    Input::Feed().TapButton(ui_input::kSubmit);  // A again clicks the focused button...
    Input::Feed().PadDown(0);                    // ...and is the answer
    Frames(1);
    EXPECT_FALSE(screen->Listening());
    EXPECT_EQ(PadLabel(KeyAction::Dodge), "A");
}

}  // namespace
}  // namespace tb::test
