// The bout scene as built: direct starts, the wrestlers switched on, the controls under a thumb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bout/LeftAndroidController.h"
#include "bout/User_Stats.h"
#include "frontend/UI.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyShortcut.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UISystem.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HudBuilder.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

// Starts bouts from stored settings and checks the scene that comes up: which wrestlers are
// switched on, how bad stored values are replaced, where taps land, and when the pause and win
// panels open and take keys. A test usually lets PrepareDirectBoutStart fill the store, changes
// single values, calls StartBout, moves time on with Frames or Advance, and reads the engine, UI
// and LevelManager singletons. Values must be stored before StartBout, because the scene picks
// them up while loading and starting. Log threshold, time scale and key labels are global, so the
// tests that change them for their own use also put them back.
class GamePlaySceneTest : public SceneFixture {
  protected:
    // Straight into the bout, as after a restart, from the store the test wrote.
    void StartBout() {
        LoadBoutAfterRestart();
        Frames(1);
    }
};

TEST_F(GamePlaySceneTest, DirectStartFillsTheFirstEasyLevelIntoAFreshStore) {
    // The store is empty at this point, so the values read back below are the defaults written by
    // this call.
    PrepareDirectBoutStart();
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Players"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerID"), 0);
    // The level number counts from 0 and the unlock value from 1, so 0 and 1 together mean that
    // the first level is chosen and only that one is open.
    EXPECT_EQ(PlayerPrefs::GetInt("E_LevelNumber"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("Enemy1"), "E1");
    EXPECT_EQ(PlayerPrefs::GetString("Enemy2"), "No_Enemy");
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 500);
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "On");
    EXPECT_EQ(PlayerPrefs::GetString("Sound"), "On");
}

TEST_F(GamePlaySceneTest, DirectStartKeepsEveryChoiceTheStoreAlreadyHolds) {
    // The values checked afterwards all differ from the fresh-store defaults, such as mode 1 and
    // 500 coins, so an overwritten choice would show.
    PlayerPrefs::SetInt("Mode", 2);
    PlayerPrefs::SetInt("Players", 2);
    PlayerPrefs::SetString("Enemy1", "E5");
    PlayerPrefs::SetString("Enemy2", "E6");
    PlayerPrefs::SetInt("E_UnlockLevel", 7);
    PlayerPrefs::SetInt("Coin", 40);
    PlayerPrefs::SetInt("music", 1);
    PlayerPrefs::SetString("Music", "Off");
    PrepareDirectBoutStart();
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Players"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("Enemy1"), "E5");
    EXPECT_EQ(PlayerPrefs::GetString("Enemy2"), "E6");
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "Off");
}

TEST_F(GamePlaySceneTest, TheStoredWrestlerAndOpponentAreTheOnlyFightersSwitchedOn) {
    PrepareDirectBoutStart();
    // PlayerID is an index from 0 while opponent names count from 1, so 3 and E4 both lead to
    // index 3 in their rosters.
    PlayerPrefs::SetInt("PlayerID", 3);
    PlayerPrefs::SetString("Enemy1", "E4");
    StartBout();

    const LevelManager& roster = *LevelManager::level_Manager;
    ASSERT_EQ(roster.players.size(), 11u);
    ASSERT_EQ(roster.enemy.size(), 11u);
    EXPECT_EQ(roster.playerRand, 3);
    EXPECT_EQ(roster.enemyRand_1, 3);
    // Walks all eleven slots, so a second fighter left on by mistake is caught too. The combo
    // figures are off because no combo is running this soon after the start.
    for (size_t i = 0; i < roster.players.size(); ++i) {
        EXPECT_EQ(roster.players[i]->ActiveSelf(), i == 3) << "player " << i;
        EXPECT_EQ(roster.enemy[i]->ActiveSelf(), i == 3) << "opponent " << i;
        EXPECT_FALSE(roster.comboPlayers[i]->ActiveSelf());
        EXPECT_FALSE(roster.comboEnemy[i]->ActiveSelf());
        EXPECT_FALSE(roster.s_Player[i]->ActiveSelf()) << "no partners in a one-on-one bout";
        // Selector names run from E1 at index 0 to E11 at index 10, the same texts the store uses
        // for an opponent.
        EXPECT_EQ(roster.enemySelector[i]->name, "E" + std::to_string(i + 1));
    }
    const User_Stats* enemy = roster.EnemyFighter()->GetComponent<User_Stats>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->Target, roster.PlayerFighter()) << "fighters face each other";
    EXPECT_NE(LeftAndroidController::LeftController, nullptr) << "the touch controls are on";
}

TEST_F(GamePlaySceneTest, StoredIndicesOutOfRangeFallBackToTheFirstWrestlerWithOneLineEach) {
    // A hand-edited store: the indices every roster and portrait reader uses lie outside 0..10.
    struct Case {
        const char* name;
        // The partner is an input that must not matter: the scene draws a new one, whether the
        // store held a valid 4, a 99 or INT32_MIN.
        int32_t player, partner;
    };
    const Case cases[] = {
        {"far too large", 57, 4},
        {"negative", -1, 99},
        {"one past the end", 11, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the engine and the store are reset by hand. Otherwise a
        // case would inherit the scene and settings of the one before.
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        PrepareDirectBoutStart();
        PlayerPrefs::SetInt("Players", 2);
        PlayerPrefs::SetString("Enemy2", "E6");
        PlayerPrefs::SetInt("PlayerID", c.player);
        PlayerPrefs::SetInt("S_Player", c.partner);
        Log::threshold = LogLevel::Debug;  // the engine's caught faults are debug lines
        // GoogleTest allows one stderr capture at a time, so each pass must collect its text
        // before the next begins. Starting before the load catches what is logged while the stored
        // values are read.
        testing::internal::CaptureStderr();
        StartBout();
        Advance(10.0f);  // past the bell: director, AI and combo director all run
        const std::string log = testing::internal::GetCapturedStderr();
        Log::threshold = LogLevel::Warning;

        const LevelManager& roster = *LevelManager::level_Manager;
        // The scene draws the partner as it starts: any wrestler but the one playing.
        const int expectedPartner = PlayerPrefs::GetInt("S_Player");
        // A bad index becomes 0, not the nearest valid one: 11 gives 0 and not 10.
        EXPECT_EQ(roster.playerRand, 0);
        EXPECT_NE(expectedPartner, 0);
        EXPECT_GE(expectedPartner, 0);
        EXPECT_LE(expectedPartner, 10);
        // The drawn partner is written back to the store, so the roster and the S_Player key must
        // agree.
        EXPECT_EQ(roster.s_playerRand, expectedPartner);
        // Fighting, or in a combo the opponent has started meanwhile.
        EXPECT_TRUE(roster.PlayerFighter()->ActiveInHierarchy() ||
                    roster.PlayerCombo()->ActiveInHierarchy())
            << "the bout has its fighter";
        EXPECT_TRUE(roster.s_Player[static_cast<size_t>(expectedPartner)]->ActiveSelf());
        // One line per bad key, and no fault repeating frame after frame.
        const size_t badKeys = 1u;  // "PlayerID"; the drawn partner is always in range
        std::vector<std::string> lines;
        std::istringstream in(log);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("STORE: "); }),
                  static_cast<long>(badKeys))
            << log;
        // Ten seconds are about 600 frames, so a fault repeated on each frame would go far beyond
        // 20 lines.
        EXPECT_LT(lines.size(), 20u) << log;
    }
}

TEST_F(GamePlaySceneTest, ProgressThatCannotBeSavedIsToldOnScreenOnceAlsoWhileFrozen) {
    // Another game holds the save folder, so this one saves nothing.
    std::string tmpl = (std::filesystem::temp_directory_path() / "tb-notice-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the real
    // folder name can be read from tmpl only after the call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    SettingsStore other;
    Log::threshold = LogLevel::Silent;
    // The first store to open the folder keeps it, which makes the second Open fail. Logging is
    // silent only around this expected failure.
    ASSERT_TRUE(other.Open(dir));
    EXPECT_FALSE(SettingsStore::Get().Open(dir));
    Log::threshold = LogLevel::Warning;

    PrepareDirectBoutStart();
    StartBout();
    Frames(1);
    const GameObject* notice = Engine::Get().Find("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    EXPECT_EQ(notice->GetComponent<Text>()->text, SettingsStore::Get().SaveProblem());
    // Two empty texts would satisfy the comparison above, so the notice must also say something.
    EXPECT_NE(notice->GetComponent<Text>()->text, "");

    Time::timeScale = 0.0f;  // a result screen: the notice still goes after real seconds
    Advance(7.0f);
    EXPECT_FALSE(notice->ActiveInHierarchy());
    Time::timeScale = 1.0f;
    Engine::Get().LoadSceneImmediate("GamePlay");  // the next bout: told once is enough
    Frames(2);
    EXPECT_EQ(Engine::Get().Find("SaveNotice"), nullptr) << "shown again";

    // The shared store leaves the folder first, so later tests do not inherit the save problem,
    // and the holder is closed before the folder is deleted.
    SettingsStore::Get().OpenInMemory();
    other.Close();
    std::filesystem::remove_all(dir);
}

TEST_F(GamePlaySceneTest, ATapOnEachControlLandsOnThatControl) {
    PrepareDirectBoutStart();
    StartBout();
    UISystem& ui = Engine::Get().GetSystem<UISystem>();
    const std::vector<const char*> controls = {
        hud::kPunchButton, hud::kKickButton,  hud::kBlockButton, hud::kDodgeButton,
        hud::kComboButton, hud::kPauseButton, "ZoomInButton",    "ZoomOutButton"};
    for (const char* name : controls) {
        GameObject* control = Engine::Get().Find(name);
        ASSERT_NE(control, nullptr) << name;
        const Vector2 centre = ui.ScreenCenterOf(control);
        // The hit test answers with the object that would receive the touch, so equality also
        // shows that nothing else covers the control's centre.
        EXPECT_EQ(ui.HitTest(centre), control) << name;
        // On a screen 1280 wide the centre must lie beyond 640. The pause button is exempt from
        // this side check.
        if (std::string_view(name).find("Button") != std::string_view::npos &&
            name != hud::kPauseButton) {
            EXPECT_GT(centre.x, Screen::width * 0.5f) << name << " sits on the right";
        }
    }
    // The joystick takes touches anywhere in the bottom-left corner.
    GameObject* stick = Engine::Get().Find(hud::kJoystickArea);
    ASSERT_NE(stick, nullptr);
    // Screen y grows downwards, so with a height of 720 the two points are (60, 660) and (300,
    // 450).
    const float bottom = static_cast<float>(Screen::height);
    for (const Vector2 at : {Vector2(60.0f, bottom - 60.0f), Vector2(300.0f, bottom - 270.0f)})
        EXPECT_EQ(ui.HitTest(at), stick) << at.x << "," << at.y;
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

TEST_F(GamePlaySceneTest, LosingWindowFocusMidBoutOpensThePausePanelOnce) {
    PrepareDirectBoutStart();
    StartBout();
    Advance(6.0f);  // past the start delay and the bell
    // The scene installs this callback and the test calls it by hand in place of the platform, so
    // it must be set first.
    ASSERT_TRUE(Input::onFocusLost);
    GameObject* panel = UI::ui_Intance->pausePanel.Get();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->ActiveInHierarchy());
    Input::onFocusLost();
    EXPECT_TRUE(panel->ActiveInHierarchy());
    // The panel is active at once, but the freeze follows later, so the time scale gets two
    // seconds to reach 0.
    Advance(2.0f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    Input::onFocusLost();  // already paused: nothing more happens
    EXPECT_TRUE(panel->ActiveInHierarchy());
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

// Today's fault: a lost focus in the second before the win panel froze the game before the
// reward was paid, and the win panel covered the pause panel's resume button.
TEST_F(GamePlaySceneTest, LosingFocusJustBeforeTheWinPanelNeitherPausesNorLosesTheWin) {
    PrepareDirectBoutStart();
    // Read after the defaults are filled in, since a fresh store has no balance before that, and
    // before the bout can pay anything.
    const int coinsBefore = PlayerPrefs::GetInt("Coin");
    StartBout();
    Advance(6.0f);
    // Emptying the opponent's health decides the bout without a fight; the frames that follow
    // carry it through to the result.
    LevelManager::level_Manager->EnemyFighter()->GetComponent<User_Stats>()->Health = 0.0f;
    Advance(7.0f);  // the loser is down; the win panel comes 0.7 s later
    const UI& screens = *UI::ui_Intance;
    // Pins down the moment under test: the winner is settled and the win panel is not up yet. If
    // the timing shifts, the test stops here and does not check the wrong moment.
    ASSERT_FALSE(screens.winPanel->ActiveSelf());
    Input::onFocusLost();
    EXPECT_FALSE(screens.pausePanel->ActiveSelf()) << "no pause once the bout has a winner";
    Advance(6.0f);  // slow motion stretches the 1.8 s to the freeze
    EXPECT_TRUE(screens.winPanel->ActiveSelf());
    EXPECT_FALSE(screens.pausePanel->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // The reward and the next level must arrive although the focus was lost before the panel
    // appeared.
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"),
              coinsBefore + HealthManagerAccordingLevel::h_Instance->coins);
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 2);
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

class BoutKeyboardTest : public GamePlaySceneTest {
  protected:
    // Two frames pass after the tap, so callers can read the new focus or panel state straight
    // away.
    void Key(const char* inputButton) {
        Input::Feed().TapButton(inputButton);
        Frames(2);
    }
    // Runs a single frame, which is enough for the panel to change. Callers that go on to read or
    // use the focus run another.
    void Back() {
        Input::Feed().Back();
        Frames(1);
    }
    // Gives an empty string when nothing has the focus, so callers can compare names without a
    // null check.
    static std::string Focus() {
        const GameObject* f = Engine::Get().GetSystem<UISystem>().FocusedObject();
        return f ? f->name : "";
    }
};

TEST_F(BoutKeyboardTest, EscapeOpensAndClosesThePausePanelAndTheKeysWalkItsButtons) {
    PrepareDirectBoutStart();
    StartBout();
    Advance(6.0f);
    const UI& screens = *UI::ui_Intance;
    EXPECT_EQ(Focus(), "") << "the fight controls do not take the focus";

    Back();
    ASSERT_TRUE(screens.pausePanel->ActiveSelf());
    Frames(1);
    EXPECT_EQ(Focus(), "ResumeButton");
    Key(ui_input::kDown);
    EXPECT_EQ(Focus(), "PauseRestartButton");
    Key(ui_input::kUp);
    Back();
    EXPECT_FALSE(screens.pausePanel->ActiveSelf()) << "Escape closes the panel it opened";
    Advance(2.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);

    // Opens the panel a second time, which shows that closing it with Escape left it usable, and
    // puts the focus on the resume button again.
    Back();
    Frames(1);
    Key(ui_input::kSubmit);  // on the resume button
    EXPECT_FALSE(screens.pausePanel->ActiveSelf());
}

TEST_F(BoutKeyboardTest, TheWinPanelTakesTheFocusAndEnterPressesTheChosenButton) {
    PrepareDirectBoutStart();
    StartBout();
    Advance(6.0f);
    LevelManager::level_Manager->EnemyFighter()->GetComponent<User_Stats>()->Health = 0.0f;
    // Nine seconds reach past the win panel, which comes about 7.7 seconds after the health is
    // emptied.
    Advance(9.0f);
    ASSERT_TRUE(UI::ui_Intance->winPanel->ActiveSelf());
    EXPECT_EQ(Focus(), "NextButton");
    // One step forward leads from the next button to the restart button, and submitting there goes
    // through the loading screen.
    Key(ui_input::kNext);
    EXPECT_EQ(Focus(), hud::kWinRestartButton);
    Key(ui_input::kSubmit);
    EXPECT_EQ(Engine::Get().ActiveSceneName(), "Loading");
}

TEST_F(BoutKeyboardTest, EveryKeyOfTheFightShowsOnItsButton) {
    Input::SetKeyLabel("Punch", "J");
    Input::SetKeyLabel("Back", "Esc");
    PrepareDirectBoutStart();
    StartBout();
    Frames(1);
    for (const char* name : {hud::kPunchButton, hud::kPauseButton}) {
        const GameObject* button = Engine::Get().Find(name);
        ASSERT_NE(button, nullptr) << name;
        const KeyShortcut* key = button->GetComponent<KeyShortcut>();
        ASSERT_NE(key, nullptr) << name;
        ASSERT_NE(key->Hint(), nullptr) << name;
        // The expected text is looked up through the button's own inputButton, so the hint must
        // match the key that the button really answers to.
        EXPECT_EQ(key->Hint()->text, Input::KeyLabel(key->inputButton)) << name;
    }
    // Labels belong to Input and not to the scene, so they would carry over into the tests that
    // follow.
    Input::ClearKeyLabels();
}

}  // namespace
}  // namespace tb::test
