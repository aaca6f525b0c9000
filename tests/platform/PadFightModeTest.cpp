// The pad plays the fight only while the fight's controls are up and no panel covers them.
#include "platform/PadFightMode.h"

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class PadFightModeTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        controls = Make({.name = "Controls"});
        pausePanel = Make({.name = "Pause", .active = false});
        winPanel = Make({.name = "Win", .active = false});
        mode = Make({.name = "Director"})->AddComponent<PadFightMode>();
        mode->controls = controls;
        mode->panels = {Ref<GameObject>(pausePanel), Ref<GameObject>(winPanel)};
    }
    GameObject* controls = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* winPanel = nullptr;
    PadFightMode* mode = nullptr;
};

TEST_F(PadFightModeTest, FightOnlyWithTheControlsUpAndNoPanel) {
    struct Case {
        const char* name;
        bool controls, pause, win;
        bool fight;
    };
    const Case cases[] = {
        {"in play", true, false, false, true},
        {"paused", true, true, false, false},
        {"result panel", true, false, true, false},
        {"controls hidden (entrance)", false, false, false, false},
    };
    // One PadFightMode lives through the four rows, so the flag must turn off after having been
    // on. Each row sets all three objects, so nothing is left over from the row before.
    for (const Case& c : cases) {
        controls->SetActive(c.controls);
        pausePanel->SetActive(c.pause);
        winPanel->SetActive(c.win);
        // The flag is read after a frame, which gives the component the chance to look at the
        // objects again.
        Frames(1);
        EXPECT_EQ(Input::fightControls, c.fight) << c.name;
    }
}

TEST_F(PadFightModeTest, LeavingTheBoutHandsBBackToTheMenus) {
    Frames(1);
    // Without this the last check could pass on a flag that was never raised.
    ASSERT_TRUE(Input::fightControls);
    Engine::Get().Destroy(mode->gameObject);
    // Destruction waits for the end of the frame, and the flag outlives the component, so it has
    // to be cleared on the way out.
    Frames(1);
    EXPECT_FALSE(Input::fightControls);
}

}  // namespace
}  // namespace tb::test
