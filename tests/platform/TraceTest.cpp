// The trace: one JSON object a line for every scene load, store write, advertising and
// analytics call; buffered, and written out at close, at exit and when the program crashes.
#include "platform/Trace.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Each test gets its own open trace file and an in-memory settings store. A test reads the file
// back only after Trace::Close or Trace::Flush, because lines sit in a buffer until then.
class TraceTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The process id and test name keep tests running in parallel processes from sharing a
        // file.
        path = std::filesystem::temp_directory_path() /
               ("tb-trace-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        std::string why;
        // A fatal failure here skips the test body, though TearDown still runs.
        ASSERT_TRUE(Trace::Open(path.string(), why)) << why;
        SettingsStore::Get().OpenInMemory();
    }
    void TearDown() override {
        // Most tests have already closed the trace, so Close must tolerate a second call. It comes
        // before the remove so that nothing is left to write to the path.
        Trace::Close();
        std::filesystem::remove(path);
        // Undoes UseRecordingFakes, so the fakes don't carry over into the next test.
        Services::UseDesktop();
        EngineFixture::TearDown();
    }

    // Reads what is on disk at this moment. A missing file gives an empty list, the same as an
    // empty one.
    std::vector<std::string> RawLines() const {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Every line parsed; a line that is not JSON fails the test.
    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> out;
        for (const std::string& line : RawLines()) {
            // With exceptions off, bad JSON comes back as a discarded value. It is still pushed,
            // so the indexes keep matching the raw lines.
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << line;
            out.push_back(parsed);
        }
        return out;
    }

    std::filesystem::path path;
};

TEST_F(TraceTest, LinesCarryFrameTimeAndKindFirstThenTheirFieldsAsJson) {
    // Three frames at 60 a second make the time 3 / 60 = 0.05, which the prefix check below relies
    // on.
    Frames(3);
    // The line is a temporary that ends at the semicolon; no call finishes it. The lone \xC3 opens
    // a two-byte UTF-8 sequence that never completes, so it becomes "?". JSON has no infinity, so
    // 1.0 / 0.0 becomes null.
    Trace::Line("probe")
        .Field("text", "say \"hi\"\\\n")
        .Field("count", 600)
        .Field("ratio", 0.25)
        .Field("on", true)
        .Field("bad", std::string("caf\xC3"))
        .Field("inf", 1.0 / 0.0);
    Trace::Close();
    const std::vector<std::string> raw = RawLines();
    ASSERT_EQ(raw.size(), 1u);
    // Checked on the raw text because the parsed object sorts its keys and would hide the written
    // order. rfind from position 0 matches only at the start.
    EXPECT_EQ(raw[0].rfind(R"({"frame":3,"time":0.05,"event":"probe",)", 0), 0u) << raw[0];
    const nlohmann::json line = Lines()[0];
    EXPECT_EQ(line["text"], "say \"hi\"\\\n");
    EXPECT_EQ(line["count"], 600);
    EXPECT_EQ(line["ratio"], 0.25);
    EXPECT_EQ(line["on"], true);
    EXPECT_EQ(line["bad"], "caf?") << "bytes that are not UTF-8 never break the line";
    EXPECT_TRUE(line["inf"].is_null());
}

TEST_F(TraceTest, AnOverlongLineDropsItsLastFieldsButStaysOneValidObject) {
    const std::string huge(5000, 'x');
    // The oversized field sits inside a nested object, so dropping it must still leave both
    // closing braces in place.
    Trace::Line("probe").Field("first", 1).Object("nested").Field("a", 2).Field("huge", huge).End();
    Trace::Line("next").Field("b", 3);
    Trace::Close();
    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["first"], 1);
    // Whole-object equality shows that "huge" is gone entirely, not cut short.
    EXPECT_EQ(lines[0]["nested"], (nlohmann::json{{"a", 2}}));
    EXPECT_EQ(lines[1]["b"], 3);
}

TEST_F(TraceTest, StoreWritesScenesAdsAndAnalyticsAreTracedWhicheverServiceIsInstalled) {
    Engine::Get().RegisterScene("Probe Scene", 42, [] { CreateObject({.name = "Thing"}); });
    const Services::Fakes fakes = Services::UseRecordingFakes();
    PlayerPrefs::SetInt("Coin", 600);
    PlayerPrefs::SetString("Music", "Off");
    Engine::Get().LoadScene("Probe Scene");
    // Runs a frame before the ad calls, so the scene's line comes ahead of theirs.
    Frames(1);
    Ads::Get().ShowBanner(BannerPosition::Top);
    Ads::Get().ShowRewardedVideo({});
    Analytics::Get().CustomEvent("E_LevelWin", {{"GamePlay", 3}});
    Trace::Close();

    EXPECT_EQ(fakes.ads->Count("ShowBanner"), 1) << "the calls still reach the service";
    EXPECT_EQ(fakes.analytics->Count("E_LevelWin"), 1);
    std::vector<nlohmann::json> lines = Lines();
    // Frame and time are checked for presence, then erased, so the rest can be compared exactly.
    for (nlohmann::json& line : lines) {
        EXPECT_TRUE(line.contains("frame") && line.contains("time")) << line;
        line.erase("frame");
        line.erase("time");
    }
    // The order of lines matters here, but the order of keys within a line doesn't. Empty
    // arguments to ShowRewardedVideo add no field.
    const std::vector<nlohmann::json> expected = {
        {{"event", "store"}, {"key", "Coin"}, {"value", 600}},
        {{"event", "store"}, {"key", "Music"}, {"value", "Off"}},
        {{"event", "scene"}, {"name", "Probe Scene"}, {"index", 42}},
        {{"event", "ads"}, {"call", "ShowBanner"}, {"position", "top"}},
        {{"event", "ads"}, {"call", "ShowRewardedVideo"}},
        {{"event", "analytics"}, {"name", "E_LevelWin"}, {"values", {{"GamePlay", 3}}}},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(TraceTest, LinesWaitInTheBufferUntilFlushedAndNothingIsWrittenWhileOff) {
    Trace::Line("first");
    EXPECT_TRUE(RawLines().empty()) << "buffered";
    Trace::Flush();
    EXPECT_EQ(RawLines().size(), 1u);
    Trace::Close();
    EXPECT_FALSE(Trace::IsOn());
    Trace::Line("after close").Field("x", 1);
    // A store write must also work with the trace closed, and the count stays at 1.
    PlayerPrefs::SetInt("Coin", 1);
    EXPECT_EQ(RawLines().size(), 1u);
}

TEST_F(TraceTest, ManyLinesOverflowTheBufferIntoTheFileInOrder) {
    // At over 30 bytes a line this comes to more than 150 KB, with no Flush along the way.
    for (int i = 0; i < 5000; ++i)
        Trace::Line("n").Field("i", i);
    Trace::Close();
    const std::vector<nlohmann::json> lines = Lines();
    ASSERT_EQ(lines.size(), 5000u);
    // ASSERT stops at the first line out of place instead of reporting thousands.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(lines[static_cast<size_t>(i)]["i"], i);
}

// Runs `end` in a child process that traced one line; returns its wait status.
int TraceInChild(const std::filesystem::path& file, void (*end)()) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string why;
        // _exit skips the exit handlers, so the forked copy of the test runner does no cleanup of
        // its own. Code 3 means the trace didn't open, and 4 that `end` returned; both fail the
        // caller's checks.
        if (!Trace::Open(file.string(), why)) ::_exit(3);
        Trace::Line("last words").Field("n", 1);
        end();
        ::_exit(4);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST_F(TraceTest, BufferedLinesReachTheFileAtExitAndOnACrashSignal) {
    // The fork copies the parent's memory, so the fixture's trace is closed first and the child
    // opens its own.
    Trace::Close();
    struct Case {
        const char* name;
        void (*end)();
        int signal;  // 0: a normal exit
    };
    const Case cases[] = {
        {"exit", [] { std::exit(0); }, 0},
        {"abort", [] { std::abort(); }, SIGABRT},
        {"terminated", [] { std::raise(SIGTERM); }, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a line left by the previous case could make this one pass.
        std::filesystem::remove(path);
        const int status = TraceInChild(path, c.end);
        if (c.signal == 0) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        } else {
            // A handler that wrote the trace and then exited would show up as a normal exit and
            // fail here.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the signal goes on to its default action";
            EXPECT_EQ(WTERMSIG(status), c.signal);
        }
        const std::vector<nlohmann::json> lines = Lines();
        // Exactly one line: neither lost nor written twice.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["event"], "last words");
    }
}

// Uses no fixture, so no trace is opened beforehand and IsOn reflects only the refused Open.
TEST(TraceOpenTest, AnUnwritablePathIsRefusedWithTheReason) {
    std::string why;
    EXPECT_FALSE(Trace::Open("/nonexistent-folder/trace.jsonl", why));
    EXPECT_NE(why.find("/nonexistent-folder/trace.jsonl"), std::string::npos) << why;
    EXPECT_FALSE(Trace::IsOn());
}

}  // namespace
}  // namespace tb::test
