// The level map: first-run and limit writes of the unlock count, the locks, the scroll to the
// newest open level, and what pressing a level writes.
#include "frontend/Levels.h"

#include <string>

#include "frontend/CareerFixture.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/Scrollbar.h"
#include "platform/SettingsStore.h"
#include "scenes/LevelSelectionScene.h"

namespace tb::test {
namespace {

// Opens the level map with chosen stored values and compares the screen and the settings
// afterwards. Mode picks the strip and the key prefix (E_, M_ or H_), and the unlock count under
// that prefix decides which locks are hidden, where the focus goes and where the strip stops.
// Settings have to be written before Open, since the map corrects the count and lays itself out
// while opening. Level numbers on buttons and in SelectedLevel count from 1, while tables and the
// stored level number count from 0.
class LevelsTest : public CareerFixture {
  protected:
    Levels& Map() { return The<Levels>(); }
    // The second child of a button is its lock, so a level counts as open when that child is
    // inactive.
    int OpenLevels(const std::vector<Ref<GameObject>>& buttons) {
        int open = 0;
        for (const Ref<GameObject>& b : buttons)
            open += b->Children().at(1)->ActiveSelf() ? 0 : 1;
        return open;
    }
};

struct UnlockCase {
    const char* name;
    int stored;
    int written;  // what the key holds after opening
};

class LevelsUnlockTest : public LevelsTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(LevelsUnlockTest, UnlockCountIsBroughtIntoRangeAndOpensThatManyLevels) {
    const UnlockCase& c = GetParam();
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("E_UnlockLevel", c.stored);
    Open("Level Selection");
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), c.written);
    // One count drives all the checks from here on: a stored 4 must hide four locks, and focus and
    // scroll then use index 3. The corrected count is at least 1, so subtracting 1 cannot wrap
    // below zero.
    EXPECT_EQ(OpenLevels(Map().levels_E), c.written);
    // Keyboard focus waits on the newest open level.
    EXPECT_EQ(EventSystem::Get().selectedObject.Get(),
              Map().levels_E[static_cast<size_t>(c.written - 1)].Get());
    // The strip ends its glide at the newest open level.
    Advance(1.5f);
    EXPECT_NEAR(Map().sb_Ring->value, kLevelScrollTable[static_cast<size_t>(c.written - 1)], 0.01f);
}

// Values outside 1 to 10 are pulled to the nearer end: 0 and -3 become 1, while 11 and 1000 become
// 10.
INSTANTIATE_TEST_SUITE_P(Levels, LevelsUnlockTest,
                         ::testing::Values(UnlockCase{"FirstRun", 0, 1},
                                           UnlockCase{"TenthWon", 11, 10},
                                           UnlockCase{"Midway", 4, 4},
                                           UnlockCase{"HandEditedNegative", -3, 1},
                                           UnlockCase{"HandEditedHuge", 1000, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, OnlyTheCurrentModesStripAndHeadingShow) {
    PlayerPrefs::SetInt("Mode", 2);
    Open("Level Selection");
    EXPECT_TRUE(Map().M->ActiveSelf());
    EXPECT_TRUE(Map().Medium->ActiveSelf());
    for (GameObject* other : {Map().E.Get(), Map().H.Get(), Map().Easy.Get(), Map().Hard.Get()})
        EXPECT_FALSE(other->ActiveSelf());
    // No count was stored for this mode, so opening its map writes the first-run value of 1.
    EXPECT_EQ(PlayerPrefs::GetInt("M_UnlockLevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 0) << "other modes' counts are left alone";
}

TEST_F(LevelsTest, ModeOutsideTheThreeOpensTheEasyMap) {
    PlayerPrefs::SetInt("Mode", 7);
    Open("Level Selection");
    // The stored mode itself is corrected, not just the map shown, so later readers of the key see
    // 1 instead of 7.
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
    EXPECT_TRUE(Map().E->ActiveSelf());
}

TEST_F(LevelsTest, PressingATagTeamLevelWritesBothOpponentsAndStartsTheBout) {
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("E_UnlockLevel", 5);
    Open("Level Selection");
    Advance(1.5f);  // level 5 glides to the middle
    const CareerLevel& level5 = CareerLevels()[0][4];
    // Checks the premise that level 5 has a partner; a null one would make the comparisons below
    // meaningless.
    ASSERT_NE(level5.partner, nullptr);
    Tap(levelmap::LevelButtonName(5));
    EXPECT_EQ(PlayerPrefs::GetString("Enemy1"), level5.opponent);
    EXPECT_EQ(PlayerPrefs::GetString("Enemy2"), level5.partner);
    EXPECT_EQ(PlayerPrefs::GetInt("Players"), 2);
    // Stored from 0, so level 5 is written as 4.
    EXPECT_EQ(PlayerPrefs::GetInt("E_LevelNumber"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("GamePlay"), "SinglePlayer");
    EXPECT_EQ(fakes.ads->Count("ShowInterstitial"), 1);
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(LevelsTest, PressingAOneOpponentLevelWritesNoSecondOpponent) {
    PlayerPrefs::SetInt("Mode", 3);
    PlayerPrefs::SetInt("H_UnlockLevel", 2);
    // Left over from an earlier tag-team choice; the press must overwrite it with 1.
    PlayerPrefs::SetInt("Players", 2);
    Open("Level Selection");
    Map().SelectedLevel(2);
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetString("Enemy1"), CareerLevels()[2][1].opponent);
    EXPECT_EQ(PlayerPrefs::GetString("Enemy2"), "No_Enemy");
    EXPECT_EQ(PlayerPrefs::GetInt("Players"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("H_LevelNumber"), 1);
}

TEST_F(LevelsTest, PressingALockedLevelWritesNothingAndStays) {
    PlayerPrefs::SetInt("Mode", 1);
    Open("Level Selection");
    // No count is stored, so opening unlocks level 1 alone and level 2 is still locked. The method
    // is called directly, which means the refusal must come from SelectedLevel itself.
    Map().SelectedLevel(2);
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetString("Enemy1"), "");
    EXPECT_EQ(PlayerPrefs::GetInt("E_LevelNumber"), 0);
    EXPECT_EQ(PlayerPrefs::GetString("GamePlay"), "");
    EXPECT_EQ(Scene(), "Level Selection");
}

TEST_F(LevelsTest, BackShowsAnInterstitialAndReturnsToTheModeScreen) {
    Open("Level Selection");
    Tap(levelmap::kBackButton);
    EXPECT_EQ(fakes.ads->Count("ShowInterstitial"), 1);
    EXPECT_EQ(Scene(), "Modes Selection");
}

TEST_F(LevelsTest, EveryModeHasTagTeamLevelsAndHarderModesHaveMore) {
    // Starting from 0 with a strict comparison makes the first strip need at least one tag-team
    // level and each later strip more than the one before.
    int previous = 0;
    for (const CareerStrip& strip : CareerLevels()) {
        int tag = 0;
        for (const CareerLevel& level : strip) {
            tag += level.partner ? 1 : 0;
            if (level.partner) {
                // Compares the text of the names, so a level cannot pair an opponent with himself.
                EXPECT_STRNE(level.partner, level.opponent);
            }
        }
        EXPECT_GT(tag, previous);
        previous = tag;
    }
}

}  // namespace
}  // namespace tb::test
