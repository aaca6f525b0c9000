#include "platform/GameKeys.h"

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class GameKeysTest : public EngineFixture {
  protected:
    GameKeys keys{Input::Feed()};
};

TEST_F(GameKeysTest, MovementKeysDriveTheAxesWhileAnyKeyForADirectionIsHeld) {
    struct Case {
        std::vector<GameKey> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{GameKey::Right}, 1, 0},
        {{GameKey::A}, -1, 0},
        {{GameKey::W}, 0, 1},
        {{GameKey::Down}, 0, -1},
        {{GameKey::Left, GameKey::D}, 0, 0},
        {{GameKey::Right, GameKey::D, GameKey::Up}, 1, 1},
    };
    for (const Case& c : cases) {
        for (GameKey k : c.held)
            keys.Set(k, true);
        Frames(1);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical);
        keys.Set(c.held.front(), false);  // another key for the same direction may still hold it
        for (GameKey k : c.held)
            keys.Set(k, false);
        Frames(1);
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    }
}

TEST_F(GameKeysTest, ButtonKeysPressOncePerHoldAndReleaseAllLetsGo) {
    keys.Set(GameKey::Punch, true);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Punch"));
    keys.Set(GameKey::Punch, true);  // auto-repeat
    Frames(1);
    EXPECT_FALSE(Input::GetButtonDown("Punch"));
    EXPECT_TRUE(Input::GetButton("Punch"));

    keys.Set(GameKey::SubmitKeypad, true);
    keys.Set(GameKey::Right, true);
    Frames(1);
    keys.ReleaseAll();
    Frames(1);
    EXPECT_FALSE(Input::GetButton("Punch"));
    EXPECT_FALSE(Input::GetButton(ui_input::kSubmit));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace tb::test
