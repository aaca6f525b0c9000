/*
 * Checks the calls that leave the game: analytics, web links, ads, sharing and network state.
 * Before a test the fixture installs recording fakes and keeps pointers to them; a test then calls
 * the static entry points and looks at what the fakes noted. The analytics file tests put a file
 * writer in the fake's place, point it at a folder of their own and parse the lines it leaves. All
 * of these services are global state, so tear-down clears the data folder and installs fresh fakes
 * before the engine fixture is taken down.
 */
#include "platform/Services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class ServicesTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The fakes returned here are the ones the services now use, so what a test reads through
        // this member is what its calls recorded.
        fakes_ = Services::UseRecordingFakes();
    }
    void TearDown() override {
        Analytics::SetDataDir({});
        Services::UseRecordingFakes();  // never leave a real opener behind for other tests
        EngineFixture::TearDown();
    }
    // Gives a path named after the test and clears away what an earlier run left there. The folder
    // is not created, so a test that writes also shows that the writer makes it.
    std::filesystem::path FreshDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        auto dir = std::filesystem::path(::testing::TempDir()) /
                   (std::string("tb_services_") + info->name());
        std::filesystem::remove_all(dir);
        return dir;
    }
    // A missing file reads as no lines, so the callers' count checks fail cleanly instead of the
    // parse.
    static std::vector<std::string> Lines(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    Services::Fakes fakes_{};
};

TEST_F(ServicesTest, FileAnalyticsAppendsOneJsonLinePerEvent) {
    Analytics::Set(std::make_unique<FileAnalytics>());
    const auto dir = FreshDir();
    Analytics::SetDataDir(dir);

    Analytics::Get().CustomEvent("level_start", {{"level", 3}, {"mode", "Easy"}});
    Analytics::Get().CustomEvent(
        "level_complete", {{"coins", 250}, {"time", 61.5}, {"won", true}, {"note", "two\nlines"}});

    // The note holds a real newline. It has to be escaped inside the JSON, otherwise the second
    // event would spread over two lines and the count would be three.
    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const auto first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["event"], "level_start");
    EXPECT_EQ(first["values"]["level"], 3);
    EXPECT_EQ(first["values"]["mode"], "Easy");
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["event"], "level_complete");
    EXPECT_EQ(second["values"]["coins"], 250);
    EXPECT_DOUBLE_EQ(second["values"]["time"].get<double>(), 61.5);
    EXPECT_EQ(second["values"]["won"], true);
    EXPECT_EQ(second["values"]["note"], "two\nlines");
}

TEST_F(ServicesTest, FileAnalyticsWithoutDataFolderWritesNothing) {
    Analytics::Set(std::make_unique<FileAnalytics>());
    const auto dir = FreshDir();
    Analytics::SetDataDir({});
    Analytics::Get().CustomEvent("level_start", {{"level", 1}});
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST_F(ServicesTest, FileAnalyticsKeepsEventsWithBrokenText) {
    Analytics::Set(std::make_unique<FileAnalytics>());
    const auto dir = FreshDir();
    Analytics::SetDataDir(dir);
    // The text ends in the first byte of a two-byte UTF-8 character with nothing after it. The
    // JSON library throws on such text by default when it writes, so the writer has to cope with
    // it. Only the event's name is checked, which leaves open what becomes of the bad byte.
    Analytics::Get().CustomEvent("bad_text", {{"name", std::string("caf\xC3")}});
    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "bad_text");
}

TEST_F(ServicesTest, RecordingAnalyticsKeepsEventsInMemory) {
    Analytics::Get().CustomEvent("level_start", {{"level", 2}});
    ASSERT_EQ(fakes_.analytics->events.size(), 1u);
    EXPECT_EQ(fakes_.analytics->events[0].values.at("level"), AnalyticsValue(2));
}

TEST_F(ServicesTest, UnknownLinkKeyOpensNothingAndLogs) {
    ::testing::internal::CaptureStderr();
    // An unknown key leaves no trace in the list of opened links, unlike a known key while links
    // are disabled, and the log line must name the key.
    EXPECT_FALSE(Links::Open("noSuchPage"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("LINKS:"), std::string::npos);
    EXPECT_NE(err.find("noSuchPage"), std::string::npos);
    EXPECT_TRUE(fakes_.opener->opened.empty());
    EXPECT_TRUE(Links::Opened().empty());
}

TEST_F(ServicesTest, KnownLinkKeysOpenTheirTableAddress) {
    for (const char* key : {"store", "rate", "privacy", "moreGames", "share"}) {
        ASSERT_TRUE(Links::Open(key)) << key;
        // Comparing with the table's own address keeps the test free of literal addresses; the
        // https check then holds for whatever the table contains.
        EXPECT_EQ(fakes_.opener->opened.back(), Links::Address(key));
        EXPECT_TRUE(Links::Address(key).starts_with("https://")) << key;
    }
}

// With links disabled the request still counts as made: the key is listed, but the call returns
// false and the opener receives nothing.
TEST_F(ServicesTest, DisabledLinksRecordTheKeyButOpenNothing) {
    Links::enabled = false;
    EXPECT_FALSE(Links::Open("store"));
    EXPECT_TRUE(fakes_.opener->opened.empty());
    EXPECT_EQ(Links::Opened(), (std::vector<std::string>{"store"}));
}

TEST_F(ServicesTest, DesktopOpenerRefusesAnythingButHttps) {
    // This is the real opener, not the fake. Both strings lack the https scheme, and the second
    // looks like a command-line option.
    DesktopUrlOpener opener;
    EXPECT_FALSE(opener.OpenAddress("file:///etc/passwd"));
    EXPECT_FALSE(opener.OpenAddress("--help"));
}

// The fake finishes a rewarded video at once unless told otherwise, so one show gives one reward.
// The call list also fixes the order, with hiding the banner last and the banner flag down again.
TEST_F(ServicesTest, AdsRecordCallsAndRewardedVideoCompletesAtOnce) {
    Ads& ads = Ads::Get();
    ads.Initialize();
    ads.ShowBanner();
    ads.ShowInterstitial();
    int rewards = 0;
    ads.ShowRewardedVideo([&] { ++rewards; });
    ads.HideBanner();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fakes_.ads->calls,
              (std::vector<std::string>{"Initialize", "ShowBanner", "ShowInterstitial",
                                        "ShowRewardedVideo", "HideBanner"}));
    EXPECT_FALSE(fakes_.ads->bannerShown);
}

// With completion held back, the callback waits until the test releases it. The second release
// must find nothing pending, or the player would be paid twice for one video.
TEST_F(ServicesTest, HeldRewardedVideoCompletesOnlyWhenReleased) {
    fakes_.ads->completeRewardedAtOnce = false;
    int rewards = 0;
    Ads::Get().ShowRewardedVideo([&] { ++rewards; });
    EXPECT_EQ(rewards, 0);
    fakes_.ads->CompletePendingReward();
    fakes_.ads->CompletePendingReward();
    EXPECT_EQ(rewards, 1);
}

TEST_F(ServicesTest, ShareRecordsSubjectAndBody) {
    // The body is full of characters that a shell would act on; it has to arrive exactly as given.
    Share::Text("Turnbuckle", "Try it; rm -rf / $(reboot)");
    ASSERT_EQ(fakes_.share->shared.size(), 1u);
    EXPECT_EQ(fakes_.share->shared[0].subject, "Turnbuckle");
    EXPECT_EQ(fakes_.share->shared[0].body, "Try it; rm -rf / $(reboot)");
}

TEST_F(ServicesTest, NetworkReachabilityFollowsTheFlag) {
    EXPECT_TRUE(Network::IsReachable());
    Network::SetReachable(false);
    EXPECT_FALSE(Network::IsReachable());
    // Installing the fakes again also puts the network flag back to reachable, so an offline test
    // does not affect the next one.
    Services::UseRecordingFakes();
    EXPECT_TRUE(Network::IsReachable());
}

}  // namespace
}  // namespace tb::test
