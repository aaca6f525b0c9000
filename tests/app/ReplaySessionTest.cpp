// Input-only replays: a recorded seeded bout plays back from the file alone to the recorded
// state, and a replay whose input was changed says where it parted from the recording.
#include "app/ReplaySession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AutoplayBot.h"
#include "app/BoutRunner.h"
#include "bout/ComboRecord.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "scenes/SceneRegistry.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

namespace fs = std::filesystem;

struct Recorded {
    std::vector<BoutReport> reports;
    bool sawSequence = false;  // a scripted two-wrestler sequence ran (combo or round end)
};

class ReplaySessionTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        file_ = TempFile(".tbr");
    }
    void TearDown() override {
        SceneFixture::TearDown();
        std::error_code ec;
        fs::remove(file_, ec);
    }

    // Plays one seeded autoplay bout to its result panel, as --bouts 1 would, recording it.
    // Every `comboEvery` frames the combo key goes down as well (scripted sequences).
    Recorded Record(uint64_t seed, int comboEvery) {
        Recorded out;
        Random::InitState(seed);
        ReplayRecorder recorder;
        Replay header;
        header.seed = seed;
        header.bouts = 1;
        std::string why;
        EXPECT_TRUE(recorder.Start(file_, header, why)) << why;
        StartFirstScene("", true);
        AutoplayBot bot(true);
        for (long frame = 0; frame < 400 * 60 && !bot.Finished(1); ++frame) {
            const float dt = recorder.BeforeStep(kFrame);
            bot.BeforeFrame();
            if (comboEvery > 0 && frame % comboEvery == comboEvery / 2)
                Input::Feed().TapButton("Combo");
            Engine::Get().Step(dt);
            recorder.AfterStep();
            if (const ComboRecord* r = ComboRecord::record_Instance.Get())
                out.sawSequence = out.sawSequence || !r->comboPerson.empty();
        }
        EXPECT_TRUE(recorder.Finish(why)) << why;
        EXPECT_TRUE(bot.Finished(1) && !bot.GaveUp()) << bot.GaveUpReason();
        out.reports = bot.Reports();
        return out;
    }

    // A fresh engine and an empty store, then the file alone.
    std::string PlayBack(std::vector<BoutReport>* reports = nullptr) {
        StartOver();
        Random::InitState(999);  // the replay must set its own seed
        Replay replay;
        if (std::string why = ReadReplay(file_, replay); !why.empty()) return "unreadable: " + why;
        ReplayPlayer player(std::move(replay));
        StartReplay(player);
        AutoplayBot watcher = AutoplayBot::Watcher();
        PlayToEnd(player, &watcher, [reports](const BoutReport& r) {
            if (reports) reports->push_back(r);
        });
        return player.Verdict();
    }

    std::string ReadFile() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path file_;
};

void ExpectSameReports(const std::vector<BoutReport>& a, const std::vector<BoutReport>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(FormatBoutReport(a[i]), FormatBoutReport(b[i]));
}

TEST_F(ReplaySessionTest, SingleBoutWithCombosReplaysToTheRecordedHashAndResult) {
    PlayerPrefs::SetInt("Coin", 1234);  // the settings the run starts from go with it
    const Recorded rec = Record(42, 150);
    EXPECT_TRUE(rec.sawSequence);
    std::vector<BoutReport> replayed;
    EXPECT_EQ(PlayBack(&replayed), "");
    ExpectSameReports(rec.reports, replayed);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), rec.reports.back().coins);
}

TEST_F(ReplaySessionTest, TagTeamBoutReplaysToTheRecordedHash) {
    PlayerPrefs::SetInt("Players", 2);
    PlayerPrefs::SetString("Enemy1", "E3");
    PlayerPrefs::SetString("Enemy2", "E4");
    PlayerPrefs::SetInt("S_Player", 1);
    const Recorded rec = Record(7, 0);
    std::vector<BoutReport> replayed;
    EXPECT_EQ(PlayBack(&replayed), "");
    ExpectSameReports(rec.reports, replayed);
}

// One touch moved by a pixel: the game plays differently and the replay says so, with the
// frame by which the state had parted.
TEST_F(ReplaySessionTest, ChangedInputIsReportedAsAMismatchNamingTheFrame) {
    Record(42, 0);
    Replay replay;
    ASSERT_EQ(ReadReplay(file_, replay), "");
    bool moved = false;
    for (ReplayEvent& e : replay.events) {
        if (e.event.kind == InputEvent::Kind::TouchMove && e.frame > 600) {
            e.event.position.x += 40.0f;
            moved = true;
            break;
        }
    }
    ASSERT_TRUE(moved);
    Engine::Get().Reset();
    RegisterScenes();
    ReplayPlayer player(std::move(replay));
    StartReplay(player);
    PlayToEnd(player, nullptr, nullptr);
    const std::string verdict = player.Verdict();
    EXPECT_NE(verdict.find("parted from the recording by frame"), std::string::npos) << verdict;
}

}  // namespace
}  // namespace tb::test
