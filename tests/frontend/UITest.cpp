// The bout's HUD frame: result bookkeeping (coins, unlocking, events), the freeze after the
// result panels, the rate prompt, the closing count, pause and the buttons that leave the bout.
#include "frontend/UI.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "attacks/ComboManager.h"
#include "frontend/FrontendFixture.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "state/HealthManagerAccordingLevel.h"

namespace tb::test {
namespace {

// Builds a HUD by hand, calls its button and result methods and steps time past the delays they
// start. A result shows its panel at once, and a delayed step, UI::kPanelDelay of game time later,
// stops game time and the music and asks for the video. A win pays with the panel, while a fail
// records its event in the delayed step. Many cases check moments just before and just after a
// delay. Coins, unlocks and the rate counter live in PlayerPrefs, which outlive Engine::Reset, so
// table cases write the values they depend on before BuildHud.
class UITest : public FrontendFixture {
  protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        // Both switches are on by default, so a test that looks at music or sound does not depend
        // on the fallback for an empty store.
        PlayerPrefs::SetString("Music", "On");
        PlayerPrefs::SetString("Sound", "On");
        AudioLog::Clear();
    }

    // A HUD with every panel shown (the first step hides them) and a level paying `coins`.
    void BuildHud(int coins = 250) {
        // The tuning stays switched off so the level table does not overwrite `coins`.
        tuning =
            Make({.name = "Tuning", .active = false})->AddComponent<HealthManagerAccordingLevel>();
        tuning->coins = coins;
        // Published by hand, as the object stays switched off. Winning reads the level's coins
        // through this static.
        HealthManagerAccordingLevel::h_Instance = tuning;

        // Inactive until each reference is filled, because the first step already hides the panels
        // and reads the counter.
        GameObject* root = Make({.name = "HUD", .active = false});
        ui = root->AddComponent<UI>();
        own = root->AddComponent<AudioSource>();
        ui->pausePanel = pause = Make({.name = "Pause", .parent = root});
        ui->winPanel = win = Make({.name = "Win", .parent = root});
        ui->failPanel = fail = Make({.name = "Fail", .parent = root});
        ui->ratePanel = rate = Make({.name = "Rate", .parent = root});
        music = Make({.name = "Music", .parent = root})->AddComponent<AudioSource>();
        sound = Make({.name = "Sound", .parent = root})->AddComponent<AudioSource>();
        ui->music = music->gameObject;
        ui->sound = sound->gameObject;
        ui->Counter = counter = Make({.name = "Counter", .parent = root})->AddComponent<Text>();
        ui->totalRewardOfLevel = reward =
            Make({.name = "Reward", .parent = win})->AddComponent<Text>();
        ui->healthImage = health = Make({.name = "Health", .parent = root})->AddComponent<Image>();
        // Two clips, although the closing count should play only the first. The name of the second
        // lets a test prove that it stays silent.
        ui->counterSound = {AudioClip::Get("count"), AudioClip::Get("unused")};
        root->SetActive(true);
        Frames(1);  // first step
    }

    // Levels are counted from 0, while `unlocked` is the number of open levels, so the highest
    // open level is unlocked - 1. A mode other than 1 or 2 writes the H_ keys.
    void SetCareer(int mode, int level, int unlocked) {
        PlayerPrefs::SetInt("Mode", mode);
        const char* prefix = mode == 1 ? "E_" : mode == 2 ? "M_" : "H_";
        PlayerPrefs::SetInt(std::string(prefix) + "LevelNumber", level);
        PlayerPrefs::SetInt(std::string(prefix) + "UnlockLevel", unlocked);
    }

    // A full win: the panel, then the bookkeeping 1.8 s later.
    void Win() {
        ui->onLevelComplete();
        // A tenth of a second beyond the delay, so that rounding to whole frames cannot leave the
        // bookkeeping undone.
        Advance(UI::kPanelDelay + 0.1f);
    }

    HealthManagerAccordingLevel* tuning = nullptr;
    UI* ui = nullptr;
    AudioSource* own = nullptr;
    AudioSource* music = nullptr;
    AudioSource* sound = nullptr;
    GameObject* pause = nullptr;
    GameObject* win = nullptr;
    GameObject* fail = nullptr;
    GameObject* rate = nullptr;
    Text* counter = nullptr;
    Text* reward = nullptr;
    Image* health = nullptr;
};

TEST_F(UITest, FirstStepHidesEveryPanelAndAppliesTheStoredAudioSwitches) {
    struct Case {
        const char* music;
        const char* sound;
        bool musicOn;
        bool soundOn;
    };
    // The comparison is exact: both an empty value and a lower-case "on" leave the music off.
    for (const Case& c : {Case{"On", "On", true, true}, Case{"Off", "On", false, true},
                          Case{"", "Off", false, false}, Case{"on", "On", false, true}}) {
        SCOPED_TRACE(std::string(c.music) + "/" + c.sound);
        Engine::Get().Reset();
        PlayerPrefs::SetString("Music", c.music);
        PlayerPrefs::SetString("Sound", c.sound);
        // Leaves time frozen, as the previous bout's result screen does. The first step must set
        // it running again.
        Time::timeScale = 0.0f;
        BuildHud();
        EXPECT_EQ(UI::ui_Intance.Get(), ui);
        EXPECT_EQ(Time::timeScale, 1.0f);
        for (GameObject* panel : {pause, win, fail, rate, counter->gameObject})
            EXPECT_FALSE(panel->ActiveSelf()) << panel->name;
        EXPECT_EQ(music->IsEnabled(), c.musicOn);
        EXPECT_EQ(sound->IsEnabled(), c.soundOn);
    }
}

TEST_F(UITest, LiveInstanceStaysPublishedAndAReloadedSceneTakesOver) {
    BuildHud();
    UI* first = ui;
    // A second HUD beside a live one must not take over the published instance, or callers would
    // reach a HUD without panels.
    GameObject* other = Make({.name = "Second HUD"});
    other->AddComponent<UI>();
    Frames(1);
    EXPECT_EQ(UI::ui_Intance.Get(), first);

    Engine::Get().Reset();  // the bout scene goes away; the static still holds the dead HUD
    BuildHud();
    EXPECT_EQ(UI::ui_Intance.Get(), ui);
}

TEST_F(UITest, WinPaysTheLevelCoinsAndOpensTheNextLevelOnlyAfterTheHighestOpenOne) {
    struct Case {
        int mode, level, unlockedBefore, unlockedAfter;
        const char* unlockKey;
        const char* event;
    };
    // The count grows by one just when the level won is the highest open one. Level 2 with 3 open
    // gives 4, level 0 with 3 open leaves 3, and level 5 with 5 open is beyond the range and
    // leaves 5.
    const Case cases[] = {
        {1, 2, 3, 4, "E_UnlockLevel", "E_LevelWin"},    // highest open level
        {1, 0, 3, 3, "E_UnlockLevel", "E_LevelWin"},    // a replayed lower level
        {1, 9, 10, 11, "E_UnlockLevel", "E_LevelWin"},  // the tenth level: 11 until the map opens
        {2, 4, 5, 6, "M_UnlockLevel", "M_LevelWin"},
        {2, 5, 5, 5, "M_UnlockLevel", "M_LevelWin"},  // beyond the open range: unchanged
        {3, 0, 1, 2, "H_UnlockLevel", "H_LevelWin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " level " + std::to_string(c.level));
        Engine::Get().Reset();
        // Fresh fakes for each case, so that the recorded calls and events start from zero.
        fakes = Services::UseRecordingFakes();
        PlayerPrefs::SetInt("Coin", 500);
        // 2 means already rated, which keeps the rate prompt out of these cases.
        PlayerPrefs::SetInt("RateUs", 2);
        SetCareer(c.mode, c.level, c.unlockedBefore);
        BuildHud(130);

        ui->onLevelComplete();
        // Paid with the panel: the value shows from its first frame.
        EXPECT_TRUE(win->ActiveSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 630);
        EXPECT_EQ(reward->text, "130");
        EXPECT_EQ(PlayerPrefs::GetInt(c.unlockKey), c.unlockedAfter);
        ASSERT_EQ(fakes.analytics->events.size(), 1u);
        EXPECT_EQ(fakes.analytics->events[0].name, c.event);
        EXPECT_EQ(fakes.analytics->events[0].values, (AnalyticsDict{{"GamePlay", c.level}}));
        // The video belongs to the delayed step, so it must not have been asked for while the
        // panel has only just appeared.
        EXPECT_EQ(fakes.ads->Count("ShowRewardedVideo"), 0);
        Advance(UI::kPanelDelay + 0.1f);

        // The delayed step must not pay again: 500 + 130 stays 630, with one unlock and one event.
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 630) << "paid once";
        EXPECT_EQ(PlayerPrefs::GetInt(c.unlockKey), c.unlockedAfter);
        EXPECT_EQ(fakes.analytics->events.size(), 1u);
        EXPECT_EQ(fakes.ads->Count("ShowRewardedVideo"), 1);
        EXPECT_FALSE(music->IsEnabled());
    }
}

TEST_F(UITest, WinOutsideTheThreeModesPaysCoinsButUnlocksAndRecordsNothing) {
    // 0 is none of the three modes. The Easy values below would qualify for an unlock, so an
    // unchanged count shows that the mode is really checked.
    PlayerPrefs::SetInt("Mode", 0);
    PlayerPrefs::SetInt("E_LevelNumber", 0);
    PlayerPrefs::SetInt("E_UnlockLevel", 1);
    BuildHud(100);
    Win();
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 1);
    EXPECT_TRUE(fakes.analytics->events.empty());
}

TEST_F(UITest, ResultScreensStopGameTimeOnePointEightSecondsAfterThePanel) {
    struct Case {
        const char* name;
        void (*show)(UI&);
        int rateUs;
        bool reachable;
    };
    // A win takes different paths through the rate prompt: already rated, offline or eligible.
    // Each of them, and a fail too, must end in the same freeze.
    const Case cases[] = {
        {"fail", [](UI& u) { u.onFail(); }, 0, true},
        {"win, already rated", [](UI& u) { u.onLevelComplete(); }, 2, true},
        {"win, offline", [](UI& u) { u.onLevelComplete(); }, 0, false},
        {"win, prompt eligible", [](UI& u) { u.onLevelComplete(); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        PlayerPrefs::SetInt("RateUs", c.rateUs);
        Network::SetReachable(c.reachable);
        SetCareer(1, 0, 1);
        BuildHud();
        c.show(*ui);
        // The delay is 1.8 s. At 1.75 s the game must still run with its music, and at 1.85 s both
        // must have stopped.
        Advance(1.75f);
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_TRUE(music->IsEnabled());
        Advance(0.1f);
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_FALSE(music->IsEnabled());
    }
}

TEST_F(UITest, SlowMotionStretchesTheResultDelayInRealTime) {
    PlayerPrefs::SetInt("RateUs", 2);
    BuildHud();
    Time::timeScale = 0.5f;
    ui->onFail();
    // At half speed the 1.8 s of game time last 3.6 s. After 3.5 s only 1.75 s have passed, and
    // the next 0.2 s bring it to 1.85.
    Advance(3.5f);  // 1.75 s of game time
    EXPECT_EQ(Time::timeScale, 0.5f);
    Advance(0.2f);
    EXPECT_EQ(Time::timeScale, 0.0f);
}

TEST_F(UITest, FailRecordsTheModesFailEventWithItsLevelNumber) {
    struct Case {
        int mode;
        const char* event;  // nullptr: none
    };
    for (const Case& c : {Case{1, "E_LevelFail"}, Case{2, "M_LevelFail"}, Case{3, "H_LevelFail"},
                          Case{0, nullptr}, Case{4, nullptr}}) {
        SCOPED_TRACE(c.mode);
        Engine::Get().Reset();
        fakes = Services::UseRecordingFakes();
        PlayerPrefs::SetInt("Mode", c.mode);
        PlayerPrefs::SetInt("E_LevelNumber", 3);
        PlayerPrefs::SetInt("M_LevelNumber", 6);
        PlayerPrefs::SetInt("H_LevelNumber", 8);
        // The three stored levels differ, so reading another mode's key would show in the event.
        // For modes 0 and 4 the value goes unused, as no event is expected.
        const int level = c.mode == 1 ? 3 : c.mode == 2 ? 6 : 8;
        BuildHud();
        ui->onFail();
        EXPECT_TRUE(fail->ActiveSelf());
        // Unlike a win, a fail records its event in the delayed step and not together with the
        // panel.
        EXPECT_TRUE(fakes.analytics->events.empty());
        Advance(UI::kPanelDelay + 0.1f);
        EXPECT_EQ(fakes.ads->Count("ShowRewardedVideo"), 1);
        // An unknown mode still gets its panel and its video, but no event.
        if (!c.event) {
            EXPECT_TRUE(fakes.analytics->events.empty());
            continue;
        }
        ASSERT_EQ(fakes.analytics->events.size(), 1u);
        EXPECT_EQ(fakes.analytics->events[0].name, c.event);
        EXPECT_EQ(fakes.analytics->events[0].values, (AnalyticsDict{{"GamePlay", level}}));
    }
}

TEST_F(UITest, RatePromptCountsEligibleWins) {
    struct Case {
        const char* name;
        int rateUs;
        bool reachable;
        int countBefore;
        int countAfter;
        bool prompt;
    };
    // An eligible win adds one, and reaching 3 shows the prompt and stores 0. A count of 2
    // prompts, and so does a stale 7, which shows that 3 is a threshold and not an exact match.
    // When rated or offline the counter stays as it was.
    const Case cases[] = {
        {"first win", 0, true, 0, 1, false},     {"second win", 0, true, 1, 2, false},
        {"third win", 0, true, 2, 0, true},      {"stale high count", 0, true, 7, 0, true},
        {"already rated", 2, true, 2, 2, false}, {"offline", 0, false, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        PlayerPrefs::SetInt("RateUs", c.rateUs);
        PlayerPrefs::SetInt("GAMEOVER_COUNT", c.countBefore);
        Network::SetReachable(c.reachable);
        SetCareer(1, 0, 1);
        BuildHud();
        Win();
        EXPECT_EQ(PlayerPrefs::GetInt("GAMEOVER_COUNT"), c.countAfter);
        EXPECT_EQ(rate->ActiveSelf(), c.prompt);
        // The prompt does not replace the freeze: time stands still with or without it.
        EXPECT_EQ(Time::timeScale, 0.0f);
    }
}

TEST_F(UITest, StoredCountersNearTheIntegerLimitSaturateInsteadOfWrapping) {
    // A hand-edited store (or a value clamped on load) sits at the top of the range.
    struct Case {
        const char* name;
        int32_t coinBefore, coinAfter;
        int32_t unlockedBefore, levelBefore, unlockedAfter;
        int32_t countBefore;
    };
    constexpr int32_t kMax = INT32_MAX;
    // INT32_MAX - 10 plus 250 does not fit, so the coins stop at the maximum, while 100 plus 250
    // gives a plain 350. Winning level kMax - 1 with kMax open would add one more, and the unlock
    // count has to stay where it is.
    const Case cases[] = {
        {"coins just below the limit", kMax - 10, kMax, 1, 0, 2, 0},
        {"coins at the limit", kMax, kMax, 1, 0, 2, 0},
        {"unlock count at the limit", 100, 350, kMax, kMax - 1, kMax, 0},
        {"level number at the limit", 100, 350, kMax, kMax, kMax, 0},
        {"rate counter at the limit", 100, 350, 1, 0, 2, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        PlayerPrefs::SetInt("Coin", c.coinBefore);
        PlayerPrefs::SetInt("GAMEOVER_COUNT", c.countBefore);
        SetCareer(1, c.levelBefore, c.unlockedBefore);
        BuildHud(250);
        Win();
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), c.coinAfter);
        EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), c.unlockedAfter);
        // A counter that cannot grow further has passed the prompt's threshold.
        EXPECT_EQ(rate->ActiveSelf(), c.countBefore == kMax);
        // A counter that wrapped would be negative and would not reach the threshold again for a
        // very long time.
        EXPECT_GE(PlayerPrefs::GetInt("GAMEOVER_COUNT"), 0);
    }
}

TEST_F(UITest, RatePromptComesOnEveryThirdWinFromAFreshCounter) {
    // The counter is carried from bout to bout by the store: 1, 2, then 3 with the prompt and back
    // to 0, and the same again for wins four to six.
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i) {
        Engine::Get().Reset();  // every bout is a fresh load of the scene
        SetCareer(1, 0, 1);
        BuildHud();
        Win();
        shown.push_back(rate->ActiveSelf());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST_F(UITest, PauseIsNotOfferedOnTheWinScreenSoTheWinIsNeitherCountedAgainNorUnfrozen) {
    SetCareer(1, 0, 1);
    BuildHud();
    Win();
    // Confirms the starting point: the win has been counted once, and time is already frozen.
    ASSERT_EQ(PlayerPrefs::GetInt("GAMEOVER_COUNT"), 1);
    ui->onPause();
    EXPECT_FALSE(pause->ActiveSelf());
    // Called although no pause is open. If it set time running, the delayed step could run again
    // and count the win twice.
    ui->onResume();
    Advance(2.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("GAMEOVER_COUNT"), 1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(win->ActiveSelf());
}

// A pause asked for just before the result: its freeze used to land before the reward, and its
// panel sat under the result panel with only restart (which pays nothing) left to press.
TEST_F(UITest, AResultWithdrawsAPendingPauseAndStillPaysAndFreezes) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "win" : "fail");
        Engine::Get().Reset();
        fakes = Services::UseRecordingFakes();
        PlayerPrefs::SetInt("Coin", 500);
        PlayerPrefs::SetInt("RateUs", 2);
        SetCareer(1, 2, 3);
        BuildHud(130);
        ui->onPause();
        // The pause asked for at 0 s would freeze at 1.8 s. The result at 1.0 s cancels it and
        // starts its own delay, due at 2.8 s. So time must still run at 2.0 s and stand still at
        // 3.0 s.
        Advance(1.0f);
        if (won)
            ui->onLevelComplete();
        else
            ui->onFail();
        EXPECT_FALSE(pause->ActiveSelf());
        EXPECT_TRUE((won ? win : fail)->ActiveSelf());
        Advance(1.0f);  // past the withdrawn pause's freeze
        EXPECT_EQ(Time::timeScale, 1.0f);
        Advance(1.0f);
        EXPECT_EQ(Time::timeScale, 0.0f);
        // A win adds 130 to 500 and opens level four. A fail leaves both values alone.
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), won ? 630 : 500);
        EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), won ? 4 : 3);
        EXPECT_EQ(fakes.analytics->Count(won ? "E_LevelWin" : "E_LevelFail"), 1);
        EXPECT_EQ(fakes.ads->Count("ShowRewardedVideo"), 1) << "the pause's video is withdrawn";
    }
}

TEST_F(UITest, EveryWayOffTheWinPanelKeepsTheWinPaidExactlyOnce) {
    struct Case {
        const char* name;
        void (*press)(UI&);
    };
    // Some of these leave the scene and others ask for a second result or a pause. None may lose
    // the reward, add to it or turn the win into a fail.
    const Case cases[] = {
        {"next", [](UI& u) { u.OnNext(); }},
        {"restart", [](UI& u) { u.onRestart(); }},
        {"home", [](UI& u) { u.onHome(); }},
        {"modes", [](UI& u) { u.Modes(); }},
        {"result again", [](UI& u) { u.onLevelComplete(); }},
        {"fail after", [](UI& u) { u.onFail(); }},
        {"pause", [](UI& u) { u.onPause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        fakes = Services::UseRecordingFakes();
        PlayerPrefs::SetInt("Coin", 500);
        SetCareer(1, 2, 3);
        BuildHud(130);
        ui->onLevelComplete();
        // One frame after the panel, long before the delayed step is due. The reward must not
        // depend on that step still coming.
        Frames(1);
        c.press(*ui);
        EXPECT_FALSE(fail->ActiveSelf());
        Advance(UI::kPanelDelay + 0.1f);  // the scene may be gone after this
        // From here on only the store and the fakes are read, since the HUD's objects may have
        // gone with the scene.
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 630);
        EXPECT_EQ(PlayerPrefs::GetInt("E_UnlockLevel"), 4);
        EXPECT_EQ(fakes.analytics->Count("E_LevelWin"), 1);
        EXPECT_EQ(fakes.analytics->Count("E_LevelFail"), 0);
    }
}

TEST_F(UITest, FromTheKnockOutOnThePauseIsWithdrawnAndItsButtonGreyed) {
    BuildHud();
    auto* pauseButton = Make({.name = "PauseButton"})->AddComponent<Button>();
    ui->pauseButton = pauseButton->gameObject;
    // The combo director's record says who is down; it is never started here.
    auto* combos = Make({.name = "Combos", .active = false})->AddComponent<ComboManager>();
    // Published by hand, because an inactive component is not started. The HUD reads the knock-out
    // flag through this static.
    ComboManager::cm_Instance = combos;
    ui->onPause();
    // Shorter than the 1.8 s delay, so the pause panel is open while its freeze is still pending
    // when the knock-out comes.
    Advance(0.5f);
    ASSERT_TRUE(pause->ActiveSelf());

    // The frame after this lets the HUD notice the flag, close the panel, cancel the freeze and
    // grey the button.
    combos->isRoundEned = true;
    Frames(1);
    EXPECT_FALSE(pause->ActiveSelf());
    EXPECT_FALSE(pauseButton->interactable);
    ui->onPause();  // a lost window focus asks the same
    EXPECT_FALSE(pause->ActiveSelf());
    // Well past the moment at which the withdrawn pause would have stopped time and asked for its
    // video.
    Advance(3.0f);
    EXPECT_EQ(Time::timeScale, 1.0f) << "the staging plays on to the result";
    EXPECT_EQ(fakes.ads->Count("ShowRewardedVideo"), 0);
}

TEST_F(UITest, ResultPanelsPlayTheirSoundsThroughTheEffectsSwitch) {
    struct Case {
        const char* sound;
        bool won;
        std::vector<std::string> played;
    };
    // The lists are compared in order, so a win must play its own sound before the coin sound.
    // With the switch off nothing may play at all.
    const Case cases[] = {{"On", true, {"win", "coin"}},
                          {"On", false, {"fail"}},
                          {"Off", true, {}},
                          {"Off", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sound) + (c.won ? " win" : " fail"));
        Engine::Get().Reset();
        PlayerPrefs::SetString("Sound", c.sound);
        SetCareer(1, 0, 1);
        BuildHud();
        ui->winSound = AudioClip::Get("win");
        ui->failSound = AudioClip::Get("fail");
        ui->coinSound = AudioClip::Get("coin");
        // Cleared after the HUD is built, so that start-up sounds are not counted with the result.
        AudioLog::Clear();
        if (c.won)
            ui->onLevelComplete();
        else
            ui->onFail();
        std::vector<std::string> played;
        for (const AudioPlay& p : AudioLog::Entries()) {
            played.push_back(p.clip);
            // Each play must go through the effects source. From another source it would ignore
            // the "Sound" switch.
            EXPECT_EQ(p.source, sound);
        }
        EXPECT_EQ(played, c.played);
    }
}

TEST_F(UITest, RateButtonMarksTheGameRatedOnlyWhenTheStoreIsReachable) {
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "online" : "offline");
        Engine::Get().Reset();
        Links::ClearOpened();
        PlayerPrefs::SetInt("RateUs", 0);
        PlayerPrefs::SetInt("GAMEOVER_COUNT", 2);
        BuildHud();
        rate->SetActive(true);
        Network::SetReachable(reachable);
        ui->onClickRate();
        // The button closes the prompt and resets the counter online and offline. Only with a
        // network does it open the store page and store 2, so an offline player stays unrated and
        // can be asked again.
        EXPECT_FALSE(rate->ActiveSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("GAMEOVER_COUNT"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("RateUs"), reachable ? 2 : 0);
        EXPECT_EQ(Links::Opened(),
                  reachable ? std::vector<std::string>{"rate"} : std::vector<std::string>{});
    }
}

TEST_F(UITest, LaterResetsTheCountAndDelayedButtonsWaitForGameTime) {
    PlayerPrefs::SetInt("GAMEOVER_COUNT", 2);
    BuildHud();
    rate->SetActive(true);
    ui->onClickLater();
    EXPECT_FALSE(rate->ActiveSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("GAMEOVER_COUNT"), 0);

    // The delayed variants count scaled time: frozen, they never complete.
    PlayerPrefs::SetInt("GAMEOVER_COUNT", 2);
    rate->SetActive(true);
    // Both delayed buttons are pressed in frozen time, as on a result screen. The 3 s that follow
    // add no game time to their wait.
    Time::timeScale = 0.0f;
    ui->onClickLater_2();
    ui->onClickRate_4();
    Advance(3.0f);
    EXPECT_TRUE(rate->ActiveSelf());
    Time::timeScale = 1.0f;
    // Brackets a wait of one second of game time: still open after 0.9 s, closed after 1.1 s.
    Advance(0.9f);
    EXPECT_TRUE(rate->ActiveSelf());
    Advance(0.2f);
    EXPECT_FALSE(rate->ActiveSelf());
    // Both pending presses have now run: the counter is back at 0 and the game is marked as rated.
    EXPECT_EQ(PlayerPrefs::GetInt("GAMEOVER_COUNT"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("RateUs"), 2);
}

TEST_F(UITest, NextOpensTheFollowingModeAfterItsLastRequiredLevel) {
    struct Case {
        int mode, easyLevel, mediumLevel;
        const char* scene;  // "" : nothing loads
        int mUnlock, hUnlock;
    };
    // Levels count from 0, so 4 is the fifth, and 5 and 1 in the last columns mean locked and
    // open. The match is exact: Easy level 9 opens nothing. Each mode looks at its own level, so
    // the 9 stored for Medium has no effect while Easy is played.
    const Case cases[] = {
        {1, 4, 0, "Modes Selection", 1, 5},  // fifth Easy level opens Medium
        {1, 3, 9, "Level Selection", 5, 5},
        {1, 9, 0, "Level Selection", 5, 5},
        {2, 4, 9, "Modes Selection", 5, 1},  // tenth Medium level opens Hard
        {2, 4, 8, "Level Selection", 5, 5},
        {3, 4, 9, "Level Selection", 5, 5},
        {0, 4, 9, "", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " easy " + std::to_string(c.easyLevel) +
                     " medium " + std::to_string(c.mediumLevel));
        Engine::Get().Reset();
        fakes = Services::UseRecordingFakes();
        PlayerPrefs::SetInt("Mode", c.mode);
        PlayerPrefs::SetInt("E_LevelNumber", c.easyLevel);
        PlayerPrefs::SetInt("M_LevelNumber", c.mediumLevel);
        PlayerPrefs::SetInt("M_Unlock", 5);
        PlayerPrefs::SetInt("H_Unlock", 5);
        BuildHud();
        // OnNext is pressed from a frozen result screen, so the scene change must not wait for
        // game time.
        Time::timeScale = 0.0f;
        ui->OnNext();
        Frames(1);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(PlayerPrefs::GetInt("M_Unlock"), c.mUnlock);
        EXPECT_EQ(PlayerPrefs::GetInt("H_Unlock"), c.hUnlock);
        EXPECT_EQ(Time::timeScale, 0.0f);  // the next screen sets it back
        // The banner is hidden first and then shown again, in this order. Where no scene loads,
        // the banner must not be touched either.
        const std::vector<std::string> bannerCalls =
            *c.scene != '\0' ? std::vector<std::string>{"HideBanner", "ShowBanner"}
                             : std::vector<std::string>{};
        EXPECT_EQ(fakes.ads->calls, bannerCalls);
    }
}

TEST_F(UITest, RestartMarksTheReloadAndGoesThroughTheLoadingScreen) {
    PlayerPrefs::SetString("GamePlay", "SinglePlayer");
    BuildHud();
    Time::timeScale = 0.0f;
    ui->onRestart();
    EXPECT_EQ(PlayerPrefs::GetString("GamePlay"), "Restart");
    // Set back at once, before the new scene is in. The loading screen would otherwise start in
    // frozen time.
    EXPECT_EQ(Time::timeScale, 1.0f);
    Frames(1);
    EXPECT_EQ(Scene(), "Loading");
}

TEST_F(UITest, HomeAndModesLeaveTheBoutWithTheBannerBackOnTop) {
    struct Case {
        void (*press)(UI&);
        const char* scene;
        float timeScaleAfter;
    };
    // The two ways out differ: home sets time running itself, while the mode button leaves it
    // frozen.
    for (const Case& c : {Case{[](UI& u) { u.onHome(); }, "MainMenu", 1.0f},
                          Case{[](UI& u) { u.Modes(); }, "Modes Selection", 0.0f}}) {
        SCOPED_TRACE(c.scene);
        Engine::Get().Reset();
        fakes = Services::UseRecordingFakes();
        BuildHud();
        Time::timeScale = 0.0f;
        c.press(*ui);
        Frames(1);
        EXPECT_EQ(Scene(), c.scene);
        EXPECT_EQ(Time::timeScale, c.timeScaleAfter);
        EXPECT_EQ(fakes.ads->calls, (std::vector<std::string>{"HideBanner", "ShowBanner"}));
    }
}

TEST_F(UITest, ClosingCountShowsOneTwoThreeASecondApartThenHides) {
    BuildHud();
    ui->LastCounter();
    struct Step {
        float advance;
        bool shown;
        const char* text;
    };
    // Added up, the checks fall at 0.45, 0.55, 1.45, 1.55, 2.55 and 3.55 s. So "1" appears at
    // about 0.5 s, "2" at 1.5 s and "3" at 2.5 s, and the counter hides at 3.5 s. Its text stays
    // "3" when hidden.
    const Step steps[] = {{0.45f, false, ""}, {0.1f, true, "1"}, {0.9f, true, "1"},
                          {0.1f, true, "2"},  {1.0f, true, "3"}, {1.0f, false, "3"}};
    float at = 0.0f;
    for (const Step& s : steps) {
        Advance(s.advance);
        at += s.advance;
        SCOPED_TRACE(at);
        EXPECT_EQ(counter->gameObject->ActiveSelf(), s.shown);
        EXPECT_EQ(counter->text, s.text);
    }
    // The clip plays once for the whole count and not once per number.
    EXPECT_EQ(AudioLog::Count("count"), 1);
    EXPECT_EQ(AudioLog::Count("unused"), 0);
}

TEST_F(UITest, ClosingCountHoldsWhileGameTimeIsFrozen) {
    BuildHud();
    ui->LastCounter();
    Advance(0.6f);
    ASSERT_EQ(counter->text, "1");
    Time::timeScale = 0.0f;
    // Five seconds would be enough to finish the count if it ran on real time.
    Advance(5.0f);
    EXPECT_EQ(counter->text, "1");
    EXPECT_TRUE(counter->gameObject->ActiveSelf());
}

TEST_F(UITest, PauseFreezesAfterTheDelayAndResumeFollowsTheMusicSwitch) {
    BuildHud();
    ui->onPause();
    EXPECT_TRUE(pause->ActiveSelf());
    Advance(1.75f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    Advance(0.1f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(music->IsEnabled());
    // The video comes with the freeze, not with the press of the button.
    EXPECT_EQ(fakes.ads->Count("ShowRewardedVideo"), 1);

    ui->onResume();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(pause->ActiveSelf());
    EXPECT_TRUE(music->IsEnabled());

    // Switched off between two pauses. Resuming must read the stored switch again and not simply
    // restart the music that the pause stopped.
    PlayerPrefs::SetString("Music", "Off");
    ui->onPause();
    Advance(2.0f);
    ui->onResume();
    EXPECT_FALSE(music->IsEnabled());
}

TEST_F(UITest, ResumeBeforeThePendingFreezeKeepsTheGameRunning) {
    BuildHud();
    ui->onPause();
    // Resumes at 1.0 s, before the freeze due at 1.8 s. Were it not cancelled, the check at 3.0 s
    // would find a stopped game with no panel to resume it from.
    Advance(1.0f);
    ui->onResume();
    Advance(2.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(music->IsEnabled());
    EXPECT_EQ(fakes.ads->Count("ShowRewardedVideo"), 0);
}

TEST_F(UITest, PlayerHealthLowersTheGaugeByAThousandth) {
    BuildHud();
    health->fillAmount = 1.0f;
    // The gauge runs from 0 to 1 for 1000 points of health, so 250 takes off 0.25. The value is an
    // amount to subtract, not the health left.
    ui->PlayerHealth(250.0f);
    EXPECT_FLOAT_EQ(health->fillAmount, 0.75f);
}

TEST_F(UITest, WinWithoutLevelTuningStopsBeforePayingAnythingYetStillFreezes) {
    BuildHud();
    // Removed after the HUD is built, so that the win itself is what meets the missing tuning.
    HealthManagerAccordingLevel::h_Instance = nullptr;
    PlayerPrefs::SetInt("Coin", 40);
    // The bout's delayed call runs this under the engine's guard, which stops the step here.
    EXPECT_THROW(ui->onLevelComplete(), MissingReference);
    // The throw ends the call before coins and event, so those stay untouched. The panel and the
    // delayed freeze were already under way by then and must still take effect.
    Advance(UI::kPanelDelay + 0.1f);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 40);
    EXPECT_TRUE(fakes.analytics->events.empty());
    EXPECT_TRUE(win->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

TEST_F(UITest, EachResultIsOneTraceLineWithWhatItPaid) {
    // The process id keeps test processes that run at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("tb-ui-trace-" + std::to_string(::getpid()));
    std::string why;
    ASSERT_TRUE(Trace::Open(file.string(), why)) << why;
    SetCareer(2, 4, 5);
    BuildHud(130);
    ui->onLevelComplete();
    ui->onFail();  // too late: the bout has its result
    // Closed before reading, so that the lines written so far are in the file.
    Trace::Close();
    std::ifstream in(file);
    std::vector<nlohmann::json> results;
    // Each line must be valid JSON, or parse throws and the test fails. A line without an "event"
    // field yields null here, which is not equal to "result", so it is passed over.
    for (std::string line; std::getline(in, line);)
        if (auto j = nlohmann::json::parse(line); j["event"] == "result") results.push_back(j);
    // Deleted before the checks, so a failing one does not leave the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["result"], "win");
    EXPECT_EQ(results[0]["mode"], 2);
    EXPECT_EQ(results[0]["level"], 4);
    EXPECT_EQ(results[0]["coins"], 130);
}

}  // namespace
}  // namespace tb::test
