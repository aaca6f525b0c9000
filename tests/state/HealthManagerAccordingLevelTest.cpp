// Level tuning: the row for the stored mode and level, "keep" cells, and modes or levels
// without a row.
#include "platform/SettingsStore.h"
#include "state/HealthManagerAccordingLevel.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class HealthManagerAccordingLevelTest : public EngineFixture {
  protected:
    // Scene values that no table cell uses, so a kept field is visible.
    HealthManagerAccordingLevel* MakeTuning() {
        auto* t = Make({.name = "Tuning"})->AddComponent<HealthManagerAccordingLevel>();
        t->delayTime = 9.0f;
        t->comboPowerLess = 9.0f;
        t->hammerPowerLess = 9.0f;
        t->chairPowerLess = 9.0f;
        t->coins = 999;
        return t;
    }
};

struct Row {
    float delayTime, comboPowerLess, hammerPowerLess, chairPowerLess;
    int coins;
};

TEST_F(HealthManagerAccordingLevelTest,
       EveryStoredModeAndLevelPicksItsRowAndKeepCellsLeaveSceneValues) {
    struct Case {
        int mode;
        int level;
        Row want;
    };
    // Every row of the three tables; 9 and 999 are the scene values a "keep" cell leaves.
    const Case cases[] = {
        {1, 0, {3.0f, 8.0f, 9.0f, 5.0f, 100}},  // hammer kept, chair from the first step
        {1, 1, {2.8f, 8.0f, 9.0f, 5.0f, 100}},
        {1, 2, {2.7f, 7.0f, 9.0f, 5.0f, 120}},
        {1, 3, {2.6f, 7.0f, 9.0f, 5.0f, 130}},
        {1, 4, {2.5f, 6.0f, 8.0f, 8.0f, 150}},
        {1, 5, {2.3f, 5.0f, 8.0f, 8.0f, 150}},
        {1, 6, {9.0f, 9.0f, 9.0f, 5.0f, 999}},  // easy has no row past level 5
        {1, 7, {9.0f, 9.0f, 9.0f, 5.0f, 999}},
        {2, 0, {2.0f, 6.0f, 7.0f, 7.0f, 100}},
        {2, 1, {1.5f, 5.5f, 6.5f, 6.5f, 150}},
        {2, 2, {1.2f, 5.0f, 6.0f, 6.0f, 150}},
        {2, 3, {1.0f, 5.0f, 5.5f, 5.5f, 160}},
        {2, 4, {1.0f, 5.0f, 5.5f, 5.5f, 170}},
        {2, 5, {0.9f, 5.0f, 5.0f, 5.0f, 180}},
        {2, 6, {0.9f, 4.5f, 4.5f, 4.5f, 170}},
        {2, 7, {1.0f, 4.0f, 4.0f, 4.0f, 100}},
        {2, 8, {1.0f, 4.0f, 4.0f, 4.0f, 170}},
        {2, 9, {1.0f, 3.7f, 3.7f, 3.7f, 160}},
        {3, 0, {0.8f, 4.0f, 4.0f, 4.0f, 150}},
        {3, 1, {0.7f, 4.0f, 4.0f, 4.0f, 150}},
        {3, 2, {1.0f, 3.5f, 3.5f, 3.5f, 160}},
        {3, 3, {0.9f, 3.25f, 3.25f, 3.25f, 200}},
        {3, 4, {0.9f, 3.0f, 3.0f, 3.0f, 200}},
        {3, 5, {0.8f, 2.7f, 2.7f, 2.7f, 300}},
        {3, 6, {0.9f, 2.4f, 2.4f, 2.4f, 300}},
        {3, 7, {0.5f, 2.4f, 2.4f, 2.4f, 300}},
        {3, 8, {0.5f, 2.0f, 2.0f, 2.0f, 300}},
        {3, 9, {0.7f, 2.0f, 2.0f, 2.0f, 300}},
        {0, 0, {9.0f, 9.0f, 9.0f, 5.0f, 999}},   // mode never chosen
        {4, 0, {9.0f, 9.0f, 9.0f, 5.0f, 999}},   // no such mode
        {3, 10, {9.0f, 9.0f, 9.0f, 5.0f, 999}},  // past the last row
        {2, -1, {9.0f, 9.0f, 9.0f, 5.0f, 999}},
    };
    const char* levelKeys[] = {"E_LevelNumber", "M_LevelNumber", "H_LevelNumber"};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        PlayerPrefs::SetInt("Mode", c.mode);
        // Only the mode's own level key counts; the others hold a decoy.
        for (int m = 1; m <= 3; ++m)
            PlayerPrefs::SetInt(levelKeys[m - 1], m == c.mode ? c.level : 2);
        HealthManagerAccordingLevel* t = MakeTuning();
        Frames(1);
        EXPECT_EQ(HealthManagerAccordingLevel::h_Instance.Get(), t);
        EXPECT_FLOAT_EQ(t->delayTime, c.want.delayTime) << c.mode << "/" << c.level;
        EXPECT_FLOAT_EQ(t->comboPowerLess, c.want.comboPowerLess) << c.mode << "/" << c.level;
        EXPECT_FLOAT_EQ(t->hammerPowerLess, c.want.hammerPowerLess) << c.mode << "/" << c.level;
        EXPECT_FLOAT_EQ(t->chairPowerLess, c.want.chairPowerLess) << c.mode << "/" << c.level;
        EXPECT_EQ(t->coins, c.want.coins) << c.mode << "/" << c.level;
    }
}

}  // namespace
}  // namespace tb::test
