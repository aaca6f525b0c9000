// The movement keys steer the on-screen joystick as a thumb would.
#include "frontend/KeyboardShortcuts.h"

#include "bout/LeftAndroidController.h"
#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Feeds axis values and checks the direction that the shortcut component writes into the
// registered joystick.
class KeyboardShortcutsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Make({.name = "Keys"})->AddComponent<KeyboardShortcuts>();
    }
};

TEST_F(KeyboardShortcutsTest, ArrowsSteerTheJoystickUntilLetGo) {
    auto* stick = Make({.name = "Stick"})->AddComponent<LeftAndroidController>();
    // The component finds the stick through this static pointer, so it is set before any frame
    // runs and cleared at the end, lest it outlive the stick.
    LeftAndroidController::LeftController = stick;
    Input::Feed().SetAxis("Horizontal", 1.0f);
    Input::Feed().SetAxis("Vertical", 1.0f);
    Frames(2);
    // Both axes at 1 would give a length of about 1.41, so a length of 1 shows that diagonals are
    // normalised.
    EXPECT_NEAR(glm::length(stick->FinalDirection), 1.0f, 1e-4f);
    EXPECT_GT(stick->FinalDirection.y, 0.0f);
    Input::Feed().SetAxis("Horizontal", 0.0f);
    Input::Feed().SetAxis("Vertical", 0.0f);
    Frames(1);
    EXPECT_EQ(stick->FinalDirection, Vector3(0.0f));
    LeftAndroidController::LeftController = nullptr;
}

}  // namespace
}  // namespace tb::test
