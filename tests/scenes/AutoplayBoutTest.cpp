// Whole bouts in the real bout scene, played through the on-screen controls.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "frontend/UI.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/UIRect.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HudBuilder.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"
#include "state/SettingsKeys.h"
#include "state/TouchLayout.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

// Runs complete bouts by letting an AutoplayBot act before each frame, then checks the reports it
// collects against the live scene and the stored settings. SetUp fills the store and loads the
// bout scene, Play steps frames until the wanted number of reports exists, and the layout tests
// write a touch layout and load the scene again. The engine, PlayerPrefs, the random source and
// the screen size are shared global state, so settings have to be written before the load that
// should see them. The closing tests cover a bout without a result, a run without a bout, and the
// text of a report line.
class AutoplayBoutTest : public SceneFixture {
  protected:
    // Frames one bout may take here: the bot's own cap of game time.
    static constexpr int kFrameCap = static_cast<int>(AutoplayBot::kBoutTimeCap) * 60;

    void SetUp() override {
        SceneFixture::SetUp();
        // Has to come before the load, because the scene reads its mode, level and wrestlers from
        // the store. A fresh store gets mode 1, level number 0 and 500 coins, which the
        // expectations below build on.
        PrepareDirectBoutStart();
        Engine::Get().LoadSceneImmediate("GamePlay");  // the entrance choice first: the bot's own
    }

    // Runs frames with the bot in front of each until it has `bouts` reports.
    void Play(AutoplayBot& bot, int bouts) {
        // The cap grows with the number of bouts, so six bouts get six times kFrameCap frames.
        // Finished is asked before each step, so no further frame runs once the bot is done and
        // the caller sees the scene as it stood then.
        for (int frame = 0; frame < kFrameCap * bouts && !bot.Finished(bouts); ++frame) {
            bot.BeforeFrame();
            Frames(1);
        }
        ASSERT_TRUE(bot.Finished(bouts)) << "no result screen within the frame cap";
        ASSERT_FALSE(bot.GaveUp());
    }
};

TEST_F(AutoplayBoutTest, SeededBotBoutEndsInAKnockOutAndTheResultScreenPaysAWin) {
    // SetUp has already loaded the scene, so the seed governs only the draws made from here on.
    Random::InitState(1);
    const int coinsBefore = PlayerPrefs::GetInt("Coin");
    AutoplayBot bot(true);
    // A failed ASSERT inside Play only returns from Play. This wrapper ends the test as well, so
    // front() below is not read from an empty list.
    ASSERT_NO_FATAL_FAILURE(Play(bot, 1));

    const BoutReport& r = bot.Reports().front();
    ASSERT_TRUE(r.koAt.has_value());
    EXPECT_GT(*r.koAt, 5.0f) << "no knock-out can come before the bell";
    ASSERT_TRUE(r.winner == "Player" || r.winner == "Enemy") << r.winner;
    const bool won = r.winner == "Player";
    // Either side may win, so the checks follow the reported winner: the loser must be at 5 health
    // or less and the winner above it.
    EXPECT_LE(won ? r.enemyHealth : r.playerHealth, 5.0f);
    EXPECT_GT(won ? r.playerHealth : r.enemyHealth, 5.0f);
    EXPECT_TRUE((won ? UI::ui_Intance->winPanel : UI::ui_Intance->failPanel)->ActiveSelf());
    const int reward = HealthManagerAccordingLevel::h_Instance->coins;
    // The report holds the balance after the bout. With 500 coins before and a reward of 100, a
    // win reads 600 and a loss stays at 500.
    EXPECT_EQ(r.coins, coinsBefore + (won ? reward : 0));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), r.coins);
    EXPECT_EQ(r.mode, 1);
    // Reports count levels from 1 while the stored level number starts at 0.
    EXPECT_EQ(r.level, 1);
    if (won) {
        EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 2) << "the first level opens the second";
    }
}

TEST_F(AutoplayBoutTest, IdlePlayerLosesAndRestartLeadsThroughLoadingIntoAFreshBout) {
    Random::InitState(7);
    AutoplayBot bot(false);
    ASSERT_NO_FATAL_FAILURE(Play(bot, 1));

    const BoutReport& r = bot.Reports().front();
    EXPECT_EQ(r.winner, "Enemy");
    ASSERT_TRUE(r.koAt.has_value());
    EXPECT_LE(r.playerHealth, 5.0f);
    EXPECT_FLOAT_EQ(r.enemyHealth, 100.0f) << "an idle player lands nothing";
    EXPECT_TRUE(UI::ui_Intance->failPanel->ActiveSelf());
    EXPECT_EQ(r.coins, 500) << "a lost bout pays nothing";
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 1);

    // The bot taps restart: the loading screen, then a fresh bout of the same level.
    bool sawLoading = false;
    // The Ref compares equal to null once its roster has been destroyed, which is how the loop
    // below notices the scene change. A plain pointer would dangle instead.
    const Ref<LevelManager> lost = LevelManager::level_Manager;
    // Allows 600 frames, ten seconds at 60 a second. Leaving early needs both the old roster gone
    // and a new one present, since on the loading screen the first can be true without the second.
    for (int frame = 0; frame < 10 * 60; ++frame) {
        bot.BeforeFrame();
        Frames(1);
        sawLoading = sawLoading || Engine::Get().ActiveSceneName() == "Loading";
        // The lost bout's roster is gone and a new one is published.
        if (lost == nullptr && LevelManager::level_Manager != nullptr) break;
    }
    EXPECT_TRUE(sawLoading);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "GamePlay");
    ASSERT_TRUE(lost == nullptr && LevelManager::level_Manager != nullptr);
    // This stored word makes the bout scene start the fight directly, without the entrance choice.
    EXPECT_EQ(PlayerPrefs::GetString("GamePlay"), "Restart");
    EXPECT_FLOAT_EQ(Fighter(true).Health, 100.0f);
    EXPECT_FLOAT_EQ(Fighter(false).Health, 100.0f);
    EXPECT_FALSE(UI::ui_Intance->failPanel->ActiveSelf());
}

// The bot plays as a thumb does, so a late Hard level beats it now and then; a bot that re-engaged
// inside the opponent's hold after every landed blow won every one of these bouts.
TEST_F(AutoplayBoutTest, LateHardLevelWinsSomeBoutsAgainstTheBot) {
    // Mode 3 makes H_LevelNumber the level that counts, and 8 is the ninth Hard level because
    // numbering starts at 0. SetUp built its scene from the Easy defaults, hence the second load.
    PlayerPrefs::SetInt("Mode", 3);
    PlayerPrefs::SetInt("H_LevelNumber", 8);
    Engine::Get().LoadSceneImmediate("GamePlay");
    Random::InitState(2);
    constexpr int kBouts = 6;
    AutoplayBot bot(true);
    ASSERT_NO_FATAL_FAILURE(Play(bot, kBouts));
    int lost = 0;
    for (const BoutReport& r : bot.Reports()) {
        EXPECT_EQ(r.mode, 3);
        // A bout reported as None would otherwise pass silently as one the bot did not lose.
        ASSERT_TRUE(r.winner == "Player" || r.winner == "Enemy") << FormatBoutReport(r);
        lost += r.winner == "Enemy" ? 1 : 0;
    }
    EXPECT_GT(lost, 0);
}

TEST_F(AutoplayBoutTest, ABoutWithoutAResultIsGivenUpAndReportedWithoutAWinner) {
    // A bout whose round never starts: the opponent never attacks and the player stays idle.
    LoadBoutAfterRestart();
    Frames(1);
    Director().NumberOfRounds = 0;
    // The cap of 20 seconds is shorter than the 30 seconds of frames the loop allows, so the bot's
    // own limit is reached before the loop runs out.
    AutoplayBot bot(false, /*boutTimeCap=*/20.0);
    for (int frame = 0; frame < 30 * 60 && !bot.Finished(1); ++frame) {
        bot.BeforeFrame();
        Frames(1);
    }
    ASSERT_TRUE(bot.GaveUp());
    EXPECT_EQ(bot.GaveUpReason(), "bout 1 gave no result within 20 s of game time");
    ASSERT_EQ(bot.Reports().size(), 1u);
    const BoutReport& r = bot.Reports().front();
    EXPECT_EQ(r.winner, "None");
    EXPECT_FALSE(r.koAt.has_value());
    EXPECT_GE(Time::time, 20.0);
    // An empty koAt is printed as none, and a bout in which nothing happened keeps full health,
    // the starting coins and 0/0 for each sequence.
    EXPECT_EQ(FormatBoutReport(r),
              "bout 1: winner=None ko_at=none player_health=100.0 enemy_health=100.0 mode=1 "
              "level=1 coins=500 combos=0/0 hammer=0/0 furniture=0/0 tags=0/0");
}

// The player's own touch layout: the bout puts its controls there and the bot, which finds
// them on the screen as a thumb would, still fights the bout to a knock-out.
struct LayoutCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int width, height;
    bool mirrored;
    // When false, no places are stored and the default layout applies.
    bool moved;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// An object of the scene by name, shown or not yet (the touch controls come up with the bell).
const GameObject* Named(std::string_view name) {
    // Returns the first match whatever its active state, or null for an unknown name. The engine
    // owns the object, so the pointer must not be kept across a scene load.
    for (const auto& o : Engine::Get().Objects())
        if (o->name == name) return o.get();
    return nullptr;
}

class AutoplayOwnLayoutTest : public AutoplayBoutTest,
                              public ::testing::WithParamInterface<LayoutCase> {
  protected:
    // The screen size is static and outlives the test. Left alone, the 844 by 390 phone would
    // shape the layout of later tests.
    void TearDown() override {
        Screen::width = 1280;
        Screen::height = 720;
        AutoplayBoutTest::TearDown();
    }
};

TEST_P(AutoplayOwnLayoutTest, BoutShowsTheControlsWhereTheLayoutSaysAndTheBotStillKnocksOut) {
    const LayoutCase& c = GetParam();
    if (c.moved) {
        const std::pair<TouchControl, const char*> places[] = {
            {TouchControl::Joystick, "BL 330 260 140"},
            {TouchControl::Punch, "BR 330 140 80"},
            {TouchControl::Kick, "BR 140 330 120"},
            {TouchControl::Block, "BR 140 140 70"},
            {TouchControl::Dodge, "BR 330 330 100"},
            {TouchControl::Combo, "BL 700 100 90"},
            {TouchControl::Tag, "TL 260 230 150"},
            {TouchControl::Hammer, "TR 640 118 100"}};  // onto the pause button
        // The enum value is the index into kTouchPlaceKeys, so the keys must keep the order of the
        // enum.
        for (const auto& [control, text] : places)
            PlayerPrefs::SetString(kTouchPlaceKeys[static_cast<size_t>(control)], text);
    }
    PlayerPrefs::SetInt(kTouchMirrorKey, c.mirrored ? 1 : 0);
    Screen::width = c.width;
    Screen::height = c.height;
    // The scene from SetUp was built with the earlier layout and screen size, so the new values
    // need a fresh load.
    Engine::Get().LoadSceneImmediate("GamePlay");
    Frames(1);

    const Vector2 screen = CanvasScaler::ReferenceSize();
    const std::vector<Rect> topButtons = TopButtonsKeptClear(screen);
    // The expected places come from the stored layout after it has been moved clear of the top
    // buttons, since a raw stored place may still cover one.
    const TouchLayout placed = PlacedTouchLayout(LoadTouchLayout(screen), screen, topButtons);
    ASSERT_EQ(placed.mirrored, c.mirrored);
    if (c.mirrored) {
        EXPECT_GT(placed[TouchControl::Joystick].center.x, screen.x * 0.5f);
    }
    for (const TouchControl control :
         {TouchControl::Joystick, TouchControl::Punch, TouchControl::Kick, TouchControl::Block,
          TouchControl::Dodge, TouchControl::Combo, TouchControl::Tag}) {
        const GameObject* widget = Named(LookOf(control).hudName);
        ASSERT_NE(widget, nullptr) << TouchControlName(control);
        const Rect shown = widget->GetComponent<UIRect>()->ScreenRect();
        const Rect wanted = TouchFootprint(control, placed[control]);
        EXPECT_NEAR(shown.Center().x, wanted.Center().x, 0.01f) << TouchControlName(control);
        EXPECT_NEAR(shown.Center().y, wanted.Center().y, 0.01f) << TouchControlName(control);
        EXPECT_NEAR(shown.width, wanted.width, 0.01f) << TouchControlName(control);
    }
    const GameObject* pauseButton = Named(hud::kPauseButton);
    ASSERT_NE(pauseButton, nullptr);
    const Rect pause = pauseButton->GetComponent<UIRect>()->ScreenRect();
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const Rect r = TouchFootprint(static_cast<TouchControl>(i), placed.places[i]);
        // Two rectangles overlap only when their spans cross on both axes. The comparisons are
        // strict, so touching edges pass: a control spanning x 0 to 100 does not hide a button
        // starting at 100.
        EXPECT_FALSE(r.x < pause.x + pause.width && pause.x < r.x + r.width &&
                     r.y < pause.y + pause.height && pause.y < r.y + r.height)
            << TouchControlName(static_cast<TouchControl>(i)) << " hides the pause button";
    }

    Random::InitState(1);
    AutoplayBot bot(true);
    Play(bot, 1);
    const BoutReport& r = bot.Reports().front();
    ASSERT_TRUE(r.koAt.has_value());
    EXPECT_TRUE(r.winner == "Player" || r.winner == "Enemy") << r.winner;
    // Either side may win here; damage to the opponent is what shows that the bot found the
    // controls at their places.
    EXPECT_LT(r.enemyHealth, 100.0f) << "the bot walked in and landed blows";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, AutoplayOwnLayoutTest,
    ::testing::Values(LayoutCase{"MirroredForTheLeftHand", 1280, 720, true, false},
                      LayoutCase{"MovedAndResized", 1280, 720, false, true},
                      LayoutCase{"MovedAndMirroredOnAPhone", 844, 390, true, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

class AutoplayWithoutABoutTest : public EngineFixture {};

TEST_F(AutoplayWithoutABoutTest, NoBoutOnTheScreenEndsTheRunWithAReasonInsteadOfWaitingForever) {
    AutoplayBot bot(true);
    // Runs 61 seconds of frames, one more than the bot waits, so its own limit ends the loop.
    for (int frame = 0; frame < 61 * 60 && !bot.Finished(1); ++frame) {
        bot.BeforeFrame();
        Frames(1);
    }
    ASSERT_TRUE(bot.GaveUp());
    // Giving up before a bout appears leaves no report, whereas a bout that runs past its cap is
    // reported with the winner None.
    EXPECT_TRUE(bot.Reports().empty());
    EXPECT_EQ(bot.GaveUpReason(), "no bout came up on the screen within 60 s");
}

TEST(BoutReportTest, ALineCarriesTheResultWithFixedDecimals) {
    BoutReport r;
    r.bout = 3;
    r.winner = "Player";
    r.koAt = 71.4f;
    r.playerHealth = 38.5f;
    r.enemyHealth = 4.2f;
    r.mode = 1;
    r.level = 1;
    r.coins = 600;
    // The two numbers differ within each pair, so printing them in the wrong order would fail the
    // comparison.
    r.sequences.combos = {2, 1};
    r.sequences.hammer = {1, 0};
    r.sequences.furniture = {0, 3};
    r.sequences.tags = {4, 1};
    EXPECT_EQ(FormatBoutReport(r),
              "bout 3: winner=Player ko_at=71.40 player_health=38.5 enemy_health=4.2 mode=1 "
              "level=1 coins=600 combos=2/1 hammer=1/0 furniture=0/3 tags=4/1");
}

}  // namespace
}  // namespace tb::test
