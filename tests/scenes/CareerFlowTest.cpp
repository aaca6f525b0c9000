// The career through the game's own scenes: the result screens' buttons lead to real screens,
// a hand-edited store stops no screen, and the bot plays from a fresh store through the menus
// into a bout and back to the level map.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/CareerBot.h"
#include "frontend/CareerFixture.h"
#include "frontend/Levels.h"
#include "frontend/MainMenus.h"
#include "frontend/ModeSelection.h"
#include "frontend/UI.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "scenes/HudBuilder.h"
#include "scenes/ModesSelectionScene.h"
#include "scenes/StartupScene.h"
#include "state/LevelManager.h"

namespace tb::test {
namespace {

class CareerFlowTest : public CareerFixture {
  protected:
    // A bout of the given mode and level, as the level map starts it.
    void StartBout(int mode, int levelNumber) {
        PlayerPrefs::SetInt("Mode", mode);
        PlayerPrefs::SetInt(mode == 1   ? "E_LevelNumber"
                            : mode == 2 ? "M_LevelNumber"
                                        : "H_LevelNumber",
                            levelNumber);
        PlayerPrefs::SetInt("Players", 1);
        PlayerPrefs::SetString("Enemy1", "E1");
        PlayerPrefs::SetString("Enemy2", "No_Enemy");
        // Straight into the bout, as after a restart: the entrance choice has tests of its own.
        PlayerPrefs::SetString("GamePlay", "Restart");
        Open("GamePlay");
    }
};

enum class Panel { Win, Fail, Pause };

struct LeaveCase {
    const char* name;
    int mode;
    int levelNumber;
    Panel panel;
    const char* button;
    const char* scene;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class CareerLeaveTest : public CareerFlowTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(CareerLeaveTest, ResultButtonLeadsToAWorkingScreen) {
    const LeaveCase& c = GetParam();
    StartBout(c.mode, c.levelNumber);
    UI& screens = *UI::ui_Intance;
    if (c.panel == Panel::Win) screens.onLevelComplete();
    if (c.panel == Panel::Fail) screens.onFail();
    if (c.panel == Panel::Pause) screens.onPause();
    Advance(2.0f);
    ASSERT_EQ(Time::timeScale, 0.0f) << "the panel has frozen the bout";
    Tap(c.button);
    EXPECT_EQ(Scene(), c.scene);
    // The screen arrived at is built and running, and stays put: no blank start-up scene.
    Advance(3.0f);
    EXPECT_EQ(Scene(), c.scene);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Engine::Get().FindObjectOfType<LevelManager>(true), nullptr);
    const std::string scene = c.scene;
    if (scene == "MainMenu") {
        EXPECT_NE(Engine::Get().FindObjectOfType<MainMenus>(), nullptr);
    }
    if (scene == "Modes Selection") {
        EXPECT_NE(Engine::Get().FindObjectOfType<ModeSelection>(), nullptr);
    }
    if (scene == "Level Selection") {
        EXPECT_NE(Engine::Get().FindObjectOfType<Levels>(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Career, CareerLeaveTest,
    ::testing::Values(
        LeaveCase{"NextAfterAnEasyLevel", 1, 2, Panel::Win, hud::kWinNextButton, "Level Selection"},
        LeaveCase{"NextAfterTheFifthEasyLevel", 1, 4, Panel::Win, hud::kWinNextButton,
                  "Modes Selection"},
        LeaveCase{"NextAfterTheTenthMediumLevel", 2, 9, Panel::Win, hud::kWinNextButton,
                  "Modes Selection"},
        LeaveCase{"NextAfterTheLastHardLevel", 3, 9, Panel::Win, hud::kWinNextButton,
                  "Level Selection"},
        LeaveCase{"HomeAfterAWin", 1, 0, Panel::Win, "WinHomeButton", "MainMenu"},
        LeaveCase{"ModesAfterALoss", 2, 3, Panel::Fail, "FailModesButton", "Modes Selection"},
        LeaveCase{"HomeAfterALoss", 1, 0, Panel::Fail, "FailHomeButton", "MainMenu"},
        LeaveCase{"HomeFromThePause", 1, 0, Panel::Pause, "PauseHomeButton", "MainMenu"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareerFlowTest, NextAfterTheFifthEasyLevelOpensMediumOnTheModeScreen) {
    StartBout(1, 4);
    UI::ui_Intance->onLevelComplete();
    Advance(2.0f);
    Tap(hud::kWinNextButton);
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("M_Unlock"), 1);
    EXPECT_EQ(Engine::Get().Find(modes::kMediumLock), nullptr);
    Tap(modes::kMediumButton);
    EXPECT_EQ(Scene(), "Level Selection");
}

TEST_F(CareerFlowTest, HandEditedStoreStopsNoScreen) {
    PlayerPrefs::SetInt("PrivacyPolicy", 2);
    PlayerPrefs::SetInt("PlayerID", 99);
    PlayerPrefs::SetInt("S_Player", -4);
    PlayerPrefs::SetInt("Mode", 7);
    PlayerPrefs::SetInt("E_UnlockLevel", -3);
    PlayerPrefs::SetInt("M_Unlock", 1000);
    PlayerPrefs::SetInt("SettingPrice", 2);
    PlayerPrefs::SetInt("P3", -250);
    PlayerPrefs::SetInt("Coin", -7);
    PlayerPrefs::SetString("Music", "maybe");
    for (const char* scene : {startup::kSceneName, "MainMenu", "Character Selection",
                              "Modes Selection", "Level Selection", "Loading"}) {
        const int caught = Log::caughtCount;
        Open(scene);
        Advance(1.0f);
        EXPECT_EQ(Log::caughtCount, caught) << scene << " stopped a step";
        EXPECT_EQ(Scene(), scene);
    }
    // The bout the level map would start from this store: both wrestlers stand in the ring.
    PlayerPrefs::SetInt("Players", 2);
    PlayerPrefs::SetString("Enemy1", "E2");
    PlayerPrefs::SetString("Enemy2", "E3");
    int caught = Log::caughtCount;
    Open("GamePlay");
    Frames(2);
    EXPECT_EQ(Log::caughtCount, caught) << "the entrance choice stopped a step";
    caught = Log::caughtCount;
    PlayerPrefs::SetString("GamePlay", "Restart");
    Open("GamePlay");
    Frames(2);
    EXPECT_EQ(Log::caughtCount, caught) << "the bout stopped a step";
    const LevelManager& roster = *LevelManager::level_Manager;
    EXPECT_EQ(roster.playerRand, 0);
    // The partner is drawn as the bout starts: never the wrestler in the ring.
    EXPECT_NE(roster.s_playerRand, 0);
    EXPECT_TRUE(roster.PlayerFighter()->ActiveSelf());
}

TEST_F(CareerFlowTest, BotPlaysFromAFreshStoreThroughTheMenusIntoABoutAndBackToTheMap) {
    Engine::Get().LoadScene(0);
    Frames(1);
    CareerBot bot;
    // The notice, the splash, the menus, the loading screen and one bout fit in four minutes.
    for (int frame = 0; frame < 60 * 240 && !bot.GaveUp(); ++frame) {
        bot.BeforeFrame();
        if (!bot.Reports().empty() && bot.ScenesSeen().back() == "Level Selection") break;
        Frames(1);
    }
    ASSERT_FALSE(bot.GaveUp()) << bot.GaveUpReason();
    ASSERT_EQ(bot.Reports().size(), 1u);
    EXPECT_EQ(bot.Reports()[0].winner, "Player");
    const std::vector<std::string> flow = {
        startup::kSceneName, "MainMenu",        "Character Selection",
        "Modes Selection",   "Level Selection", "Loading",
        "GamePlay",          "Level Selection"};
    EXPECT_EQ(bot.ScenesSeen(), flow);
    EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicy"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 500 + 100) << "the first Easy level pays 100";
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 2);
    EXPECT_EQ(bot.Purchases(), 0) << "500 coins buy nobody yet";
}

TEST_F(CareerFlowTest, BotRestartsALostBoutThroughTheLoadingScreen) {
    StartBout(1, 0);
    CareerBot bot;
    auto run = [&](int frames, const char* until) {
        for (int i = 0; i < frames && Scene() != until && !bot.GaveUp(); ++i) {
            bot.BeforeFrame();
            Frames(1);
        }
    };
    run(30, "");
    UI::ui_Intance->onFail();
    run(60 * 10, "Loading");
    ASSERT_FALSE(bot.GaveUp()) << bot.GaveUpReason();
    ASSERT_EQ(bot.Reports().size(), 1u);
    EXPECT_EQ(bot.Reports()[0].winner, "Enemy");
    EXPECT_EQ(Scene(), "Loading");
    EXPECT_EQ(PlayerPrefs::GetString("GamePlay"), "Restart");
    run(60 * 5, "GamePlay");
    EXPECT_EQ(Scene(), "GamePlay");
}

}  // namespace
}  // namespace tb::test
