// Watching the bout just fought from its result panel: the playback ends in the state the
// bout ended in (the state hash, the panel, the bars), a skip comes back to the panel at
// once, and nothing the playback does reaches the saved settings.
#include "app/WatchBack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/BoutRunner.h"
#include "frontend/ReplayOffer.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/UISystem.h"
#include "scenes/BoutStateHash.h"
#include "scenes/BoutView.h"
#include "scenes/HudBuilder.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

namespace fs = std::filesystem;

// What the player sees of a finished bout, and where the fighters stand.
struct Ending {
    bool won = false, lost = false;
    float playerHealth = 0.0f, opponentHealth = 0.0f;
    int coins = 0;
    uint64_t fighters = 0;
};

Ending Look() {
    const BoutView view = BoutView::Attach();
    BoutStateHash hash;
    hash.MixFighters();
    return {view.WinPanelShown(),  view.FailPanelShown(),       view.PlayerHealth(),
            view.OpponentHealth(), PlayerPrefs::GetInt("Coin"), hash.Value()};
}

void ExpectSame(const Ending& a, const Ending& b) {
    EXPECT_EQ(a.won, b.won);
    EXPECT_EQ(a.lost, b.lost);
    EXPECT_EQ(a.playerHealth, b.playerHealth);
    EXPECT_EQ(a.opponentHealth, b.opponentHealth);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.fighters, b.fighters);
}

class WatchBackTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        watch_.Install();
    }

    // The program's loop: every frame goes through the watch-back.
    void Loop(int frames) {
        for (int i = 0; i < frames; ++i)
            watch_.Frame(kFrame);
    }

    // One seeded autoplay bout straight in the bout scene, to its result panel and past the
    // panel's bookkeeping.
    void Fight(uint64_t seed) {
        Random::InitState(seed);
        StartFirstScene("", true);
        AutoplayBot bot(true);
        for (int frame = 0; frame < 400 * 60 && !bot.Finished(1); ++frame) {
            bot.BeforeFrame();
            watch_.Frame(kFrame);
        }
        ASSERT_TRUE(bot.Finished(1) && !bot.GaveUp()) << bot.GaveUpReason();
        Loop(150);  // the panel pays out 1.8 s after it opens
        const Ending e = Look();
        ASSERT_TRUE(e.won || e.lost);
    }

    // A thumb on a control of the result panel: down one frame, up the next.
    void Tap(const char* hudName) {
        GameObject* control = Engine::Get().Find(hudName);
        ASSERT_NE(control, nullptr) << hudName;
        const Vector2 at = Engine::Get().GetSystem<UISystem>().ScreenCenterOf(control);
        Input::Feed().TouchDown(7, at);
        watch_.Frame(kFrame);
        Input::Feed().TouchUp(7, at);
        watch_.Frame(kFrame);
    }

    void Watch(int speedTaps = 0) {
        const bool won = BoutView::Attach().WinPanelShown();
        for (int i = 0; i < speedTaps; ++i)
            Tap(won ? hud::kWinSpeedButton : hud::kFailSpeedButton);
        Tap(won ? hud::kWinWatchButton : hud::kFailWatchButton);
        ASSERT_TRUE(watch_.Watching());
    }

    // Frames of the loop until the playback is over; how many it took.
    int WatchToEnd(const std::function<void(int)>& eachFrame = {}) {
        int frames = 0;
        for (; watch_.Watching() && frames < 400 * 60; ++frames) {
            if (eachFrame) eachFrame(frames);
            watch_.Frame(kFrame);
        }
        return frames;
    }

    WatchBack watch_;
};

struct WatchCase {
    const char* name;
    uint64_t seed;
    int speedTaps;  // on the speed button before watching: 0 is 1x, 1 is 2x, 2 is 4x
    int speed;
    bool tagTeam;
};

class WatchBackEnds : public WatchBackTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchBackEnds, InTheStateTheBoutFoughtEndedIn) {
    const WatchCase& c = GetParam();
    if (c.tagTeam) {
        PlayerPrefs::SetInt("Players", 2);
        PlayerPrefs::SetString("Enemy1", "E3");
        PlayerPrefs::SetString("Enemy2", "E4");
        PlayerPrefs::SetInt("S_Player", 1);
    }
    Fight(c.seed);
    const Ending fought = Look();
    const long taped = watch_.TapedFrames();
    Watch(c.speedTaps);
    EXPECT_EQ(watch_.Speed(), c.speed);
    const int shown = WatchToEnd();
    EXPECT_EQ(watch_.LastMismatch(), "");
    ExpectSame(Look(), fought);
    // From the bell at the chosen speed: fewer shown frames than the bout had, not many fewer.
    EXPECT_LT(shown, taped / c.speed + 10);
    EXPECT_GT(shown, taped / (4 * c.speed));
    // The panel takes the player on from there, and a second look is as good as the first.
    Watch();
    WatchToEnd();
    EXPECT_EQ(watch_.LastMismatch(), "");
    ExpectSame(Look(), fought);
    EXPECT_EQ(watch_.Playbacks(), 2);
}

INSTANTIATE_TEST_SUITE_P(Bouts, WatchBackEnds,
                         ::testing::Values(WatchCase{"single_1x", 42, 0, 1, false},
                                           WatchCase{"single_4x", 5, 2, 4, false},
                                           WatchCase{"tag_team_2x", 7, 1, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkipCase {
    const char* name;
    std::function<void()> press;
};

class WatchBackSkips : public WatchBackTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(WatchBackSkips, BackToTheResultPanelAtOnce) {
    Fight(42);
    const Ending fought = Look();
    Watch();
    const int frames = WatchToEnd([&](int frame) {
        if (frame == 30) GetParam().press();
    });
    // The rest runs at 120 frames a shown frame.
    EXPECT_LT(frames, 30 + watch_.TapedFrames() / 120 + 3);
    EXPECT_EQ(watch_.LastMismatch(), "");
    ExpectSame(Look(), fought);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, WatchBackSkips,
    ::testing::Values(SkipCase{"back_key", [] { Input::Feed().Back(); }},
                      SkipCase{"submit", [] { Input::Feed().TapButton(ui_input::kSubmit); }},
                      SkipCase{"skip_button",
                               [] {
                                   GameObject* skip = Engine::Get().Find("WatchBackSkip");
                                   ASSERT_NE(skip, nullptr);
                                   Input::Feed().TouchDown(
                                       3, Engine::Get().GetSystem<UISystem>().ScreenCenterOf(skip));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's touches during a playback reach nothing of the bout: a tap where the pause
// button is changes nothing the playback ends in.
TEST_F(WatchBackTest, PlayerTouchesDuringAPlaybackReachNothing) {
    Fight(42);
    const Ending fought = Look();
    Watch();
    WatchToEnd([](int frame) {
        GameObject* pause = Engine::Get().Find(hud::kPauseButton);
        if (pause == nullptr) return;
        const Vector2 at = Engine::Get().GetSystem<UISystem>().ScreenCenterOf(pause);
        if (frame % 20 == 5) Input::Feed().TouchDown(4, at);
        if (frame % 20 == 6) Input::Feed().TouchUp(4, at);
    });
    EXPECT_EQ(watch_.LastMismatch(), "");
    ExpectSame(Look(), fought);
}

TEST_F(WatchBackTest, NothingIsSavedOrRecordedWhileABoutIsWatchedBack) {
    const fs::path dir = TempFile(".store");
    fs::remove_all(dir);
    ASSERT_TRUE(SettingsStore::Get().Open(dir));
    PlayerPrefs::SetInt("Coin", 100);
    const Services::Fakes fakes = Services::UseRecordingFakes();
    Fight(42);
    const size_t events = fakes.analytics->events.size();
    const auto saved = [&dir] {
        SettingsStore file;
        EXPECT_TRUE(file.OpenForReading(dir));
        return file.AllSorted();
    };
    const auto afterFight = saved();
    const auto inMemory = SettingsStore::Get().AllSorted();
    bool scratchSeen = false;
    Watch();
    WatchToEnd([&](int) { scratchSeen = scratchSeen || SettingsStore::Get().InScratch(); });
    EXPECT_TRUE(scratchSeen);
    EXPECT_FALSE(SettingsStore::Get().InScratch());
    EXPECT_EQ(saved(), afterFight);
    EXPECT_EQ(SettingsStore::Get().AllSorted(), inMemory);
    EXPECT_EQ(fakes.analytics->events.size(), events) << "the result was recorded once";
    // The store saves again once the playback is over.
    PlayerPrefs::SetInt("Coin", 5);
    EXPECT_EQ(SettingsStore::Get().GetInt("Coin"), 5);
    bool found = false;
    for (const auto& [key, value] : saved())
        if (key == "Coin") found = value == "5";
    EXPECT_TRUE(found);
    SettingsStore::Get().OpenInMemory();
    fs::remove_all(dir);
}

// Only the bout scene is taped, and only a whole one: after another scene there is nothing
// to watch, and the offer says so.
TEST_F(WatchBackTest, NothingToWatchOutsideTheBoutScene) {
    EXPECT_FALSE(watch_.CanWatch());
    EXPECT_FALSE(ReplayOffer::onWatch(1));
    Engine::Get().LoadSceneImmediate("MainMenu");
    Loop(3);
    EXPECT_FALSE(watch_.CanWatch());
    EXPECT_FALSE(watch_.Request(2));
    Loop(1);
    EXPECT_FALSE(watch_.Watching());
}

}  // namespace
}  // namespace tb::test
