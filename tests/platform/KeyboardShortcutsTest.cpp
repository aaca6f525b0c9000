// The movement keys steer the on-screen joystick as a thumb would.
#include "platform/KeyboardShortcuts.h"

#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class KeyboardShortcutsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        keys = Make({.name = "Keys"})->AddComponent<KeyboardShortcuts>();
    }
    KeyboardShortcuts* keys = nullptr;
};

TEST_F(KeyboardShortcutsTest, ArrowsSteerTheJoystickUntilLetGo) {
    Vector3 stick(0.0f);
    // The count catches what the stored vector cannot: a zero sent again on idle frames would
    // leave stick unchanged but push the count past 3.
    int calls = 0;
    keys->steer = [&](const Vector3& direction) {
        stick = direction;
        ++calls;
    };
    // Two full axes make a raw vector of length about 1.41, so the length check below holds only
    // if the diagonal is brought back to 1.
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
