/*
 * Feeds key codes to GameKeys and checks what the game then reads from Input. The fixture builds
 * GameKeys on Input::Feed(), so each check sets keys, runs a frame and reads the axes or buttons.
 * Both tests end with the keys let go, one key by key and the other through ReleaseAll().
 */
#include "platform/GameKeys.h"

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using namespace keycode;

class GameKeysTest : public EngineFixture {
  protected:
    GameKeys keys{Input::Feed()};
};

TEST_F(GameKeysTest, MovementKeysDriveTheAxesWhileAnyKeyForADirectionIsHeld) {
    struct Case {
        std::vector<int> held;  // key codes
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0, and two keys for one direction still give 1, not 2.
    const Case cases[] = {
        {{kRight}, 1, 0}, {{kA}, -1, 0},       {{kW}, 0, 1},
        {{kDown}, 0, -1}, {{kLeft, kD}, 0, 0}, {{kRight, kD, kUp}, 1, 1},
    };
    for (const Case& c : cases) {
        for (int k : c.held)
            keys.SetCode(k, true);
        Frames(1);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        // The first key is let go here and again in the loop below; the repeated release must not
        // push an axis past 0.
        keys.SetCode(c.held.front(),
                     false);  // another key for the same direction may still hold it
        for (int k : c.held)
            keys.SetCode(k, false);
        Frames(1);
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    }
}

TEST_F(GameKeysTest, ButtonKeysPressOncePerHoldAndReleaseAllLetsGo) {
    keys.SetCode(kJ, true);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Punch"));
    keys.SetCode(kJ, true);  // auto-repeat
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Punch"));
    EXPECT_TRUE(Input::GetButton("Punch"));

    keys.SetCode(kKeypadEnter, true);
    keys.SetCode(kRight, true);
    Frames(1);
    keys.ReleaseAll();
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Punch"));
    EXPECT_FALSE(Input::GetButton(ui_input::kSubmit));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace tb::test
