// Desktop keys play the touch scheme through the on-screen buttons' own bindings.
#include "platform/KeyboardShortcuts.h"

#include "platform/Button.h"
#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class KeyboardShortcutsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* punchObject = Make({.name = "Punch"});
        punch = punchObject->AddComponent<Button>();
        punch->onPress.push_back([this] { journal += "press "; });
        punch->onRelease.push_back([this] { journal += "release "; });
        keys = Make({.name = "Keys"})->AddComponent<KeyboardShortcuts>();
        keys->bindings = {{"Punch", punchObject}};
    }
    Button* punch = nullptr;
    KeyboardShortcuts* keys = nullptr;
    std::string journal;
};

TEST_F(KeyboardShortcutsTest, HeldKeyPressesAndReleasesTheOnScreenButton) {
    Input::Feed().PressButton("Punch");
    Frames(3);
    EXPECT_EQ(journal, "press ");
    Input::Feed().ReleaseButton("Punch");
    Frames(1);
    EXPECT_EQ(journal, "press release ");
}

TEST_F(KeyboardShortcutsTest, NonInteractableButtonIgnoresTheKeyButStillLetsGo) {
    punch->interactable = false;
    Input::Feed().TapButton("Punch");
    Frames(3);
    EXPECT_EQ(journal, "release ");
}

TEST_F(KeyboardShortcutsTest, BackKeyTapsItsButton) {
    keys->bindings = {{"Back", punch->gameObject}};
    Input::Feed().Back();
    Frames(1);
    EXPECT_EQ(journal, "press release ");
}

TEST_F(KeyboardShortcutsTest, ArrowsSteerTheJoystickUntilLetGo) {
    Vector3 stick(0.0f);
    int calls = 0;
    keys->steer = [&](const Vector3& direction) {
        stick = direction;
        ++calls;
    };
    Input::Feed().SetAxis("Horizontal", 1.0f);
    Input::Feed().SetAxis("Vertical", 1.0f);
    Frames(2);
    EXPECT_NEAR(glm::length(stick), 1.0f, 1e-4f);
    EXPECT_GT(stick.y, 0.0f);
    Input::Feed().SetAxis("Horizontal", 0.0f);
    Input::Feed().SetAxis("Vertical", 0.0f);
    Frames(2);
    EXPECT_EQ(stick, Vector3(0.0f));
    EXPECT_EQ(calls, 3) << "two frames steered, then one let-go; idle frames leave the stick";
}

}  // namespace
}  // namespace tb::test
