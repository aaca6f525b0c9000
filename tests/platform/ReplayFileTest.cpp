// The replay file: everything written reads back exactly, and a file that is cut, of another
// format, not a replay or damaged anywhere is refused with one line saying which.
#include "platform/ReplayFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tb::test {
namespace {

namespace fs = std::filesystem;
using K = InputEvent::Kind;

class ReplayFileTest : public ::testing::Test {
  protected:
    // The running test's name goes into the file name, so tests of this fixture do not write over
    // each other's file.
    void SetUp() override {
        file_ = fs::temp_directory_path() /
                (std::string("tb-replayfile-") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".tbr");
    }
    void TearDown() override {
        // The error_code overload does not throw, which matters for the test that never creates
        // the file.
        std::error_code ec;
        fs::remove(file_, ec);
    }

    // A short recording holding one of every kind of record.
    void WriteSample() {
        // The header takes awkward values on purpose: the largest 64-bit seed, the smallest 32-bit
        // integer, a key with a space, a text with a newline and a percent sign, and a lone dash
        // as key beside an empty text. Each of them could be confused with the format's own
        // separators, escapes or placeholders.
        Replay h;
        h.program = "9.8.7";
        h.seed = 18446744073709551615ull;
        h.scene = "Level Selection";
        h.bouts = 3;
        h.screenWidth = 1920;
        h.screenHeight = 1080;
        h.settings = {{"Coin", false, -2147483647 - 1, {}},
                      {"Enemy2", true, 0, "No_Enemy"},
                      {"odd key", true, 0, "line one\nline two 100% -"},
                      {"-", true, 0, ""}};
        ReplayWriter w;
        std::string why;
        ASSERT_TRUE(w.Open(file_, h, why)) << why;
        // Frame numbers never go down from here on, as the reader demands. The floats are ones
        // that a rounded decimal form would alter, so they show that the exact bits are kept.
        w.FrameTime(0, 1.0f / 60.0f);
        w.Event(0, {K::Axis, "Horizontal", 0, {}, -0.70710677f});
        w.Event(0, {K::ButtonDown, "Punch", 0, {}, 0.0f});
        w.Event(1, {K::ButtonUp, "Punch", 0, {}, 0.0f});
        w.Event(1, {K::TouchDown, {}, 3, {100.25f, 600.1f}, 0.0f});
        w.ScreenSize(2, 800, 600);
        w.Event(2, {K::TouchMove, {}, 3, {-0.0f, 1e-30f}, 0.0f});
        w.Event(2, {K::TouchUp, {}, 3, {5.0f, 6.0f}, 0.0f});
        w.Event(3, {K::MouseDown, {}, 0, {1.0f, 2.0f}, 0.0f});
        w.Event(3, {K::MouseMove, {}, 0, {3.0f, 4.0f}, 0.0f});
        w.Event(3, {K::MouseUp, {}, 0, {5.0f, 6.0f}, 0.0f});
        w.FrameTime(4, 0.0312f);
        w.Event(4, {K::Back, {}, 0, {}, 0.0f});
        w.Event(4, {K::FocusLost, {}, 0, {}, 0.0f});
        w.Event(4, {K::PadButton, {}, 0, {}, 0.0f});  // A: button 0 is a button
        w.Checkpoint(4, 0x0123456789abcdefull);
        ASSERT_TRUE(w.Finish(5, 0xfedcba9876543210ull, why)) << why;
    }

    std::string Contents() const {
        std::ifstream in(file_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void SetContents(const std::string& text) const {
        // The stream is a temporary, so it is closed and its data written out by the end of the
        // statement, before a reader opens the file.
        std::ofstream(file_, std::ios::binary | std::ios::trunc) << text;
    }
    // Rewrites the checksum so that only the change under test is wrong.
    static std::string Resealed(std::string text) {
        // The search runs from the end, so the last match, the closing check line, is cut off and
        // everything before it is hashed.
        const size_t check = text.rfind("check ");
        text.resize(check);
        // This is 64-bit FNV-1a: xor in a byte, then multiply, with the product wrapping around.
        // The cast keeps bytes above 127 from being sign-extended, which would disturb the upper
        // bits of the hash.
        uint64_t h = 0xCBF29CE484222325ull;
        for (const char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001B3ull;
        }
        char line[32];
        std::snprintf(line, sizeof line, "check %016llx\n", static_cast<unsigned long long>(h));
        return text + line;
    }
    // Returns the refusal text; an empty string means the file was accepted.
    std::string ReadError() const {
        Replay r;
        return ReadReplay(file_, r);
    }

    fs::path file_;
};

TEST_F(ReplayFileTest, EveryRecordReadsBackToTheSameValuesAndBits) {
    WriteSample();
    Replay r;
    ASSERT_EQ(ReadReplay(file_, r), "");
    EXPECT_EQ(r.program, "9.8.7");
    EXPECT_EQ(r.seed, 18446744073709551615ull);
    EXPECT_EQ(r.scene, "Level Selection");
    EXPECT_EQ(r.bouts, 3);
    EXPECT_EQ(r.screenWidth, 1920);
    EXPECT_EQ(r.screenHeight, 1080);
    ASSERT_EQ(r.settings.size(), 4u);
    EXPECT_EQ(r.settings[0].number, -2147483647 - 1);
    EXPECT_EQ(r.settings[2].key, "odd key");
    EXPECT_EQ(r.settings[2].text, "line one\nline two 100% -");
    EXPECT_EQ(r.settings[3].key, "-");
    EXPECT_EQ(r.settings[3].text, "");
    ASSERT_EQ(r.frameTimes.size(), 2u);
    EXPECT_EQ(r.frameTimes[0].seconds, 1.0f / 60.0f);
    EXPECT_EQ(r.frameTimes[1].frame, 4);
    EXPECT_EQ(r.frameTimes[1].seconds, 0.0312f);
    ASSERT_EQ(r.screens.size(), 1u);
    EXPECT_EQ(r.screens[0].width, 800);
    ASSERT_EQ(r.events.size(), 12u);
    EXPECT_EQ(r.events[0].event.kind, K::Axis);
    EXPECT_EQ(r.events[0].event.name, "Horizontal");
    EXPECT_EQ(r.events[0].event.value, -0.70710677f);
    EXPECT_EQ(r.events[2].frame, 1);
    EXPECT_EQ(r.events[2].event.kind, K::ButtonUp);
    EXPECT_EQ(r.events[3].event.fingerId, 3);
    EXPECT_EQ(r.events[3].event.position.x, 100.25f);
    EXPECT_EQ(r.events[3].event.position.y, 600.1f);
    // Negative zero compares equal to zero, so only the sign bit can show that it came back
    // unchanged.
    EXPECT_TRUE(std::signbit(r.events[4].event.position.x));
    EXPECT_EQ(r.events[4].event.position.y, 1e-30f);
    EXPECT_EQ(r.events[8].event.kind, K::MouseUp);
    EXPECT_EQ(r.events[9].event.kind, K::Back);
    EXPECT_EQ(r.events[10].event.kind, K::FocusLost);
    EXPECT_EQ(r.events[11].event.kind, K::PadButton);
    EXPECT_EQ(r.events[11].event.fingerId, 0);
    ASSERT_EQ(r.checkpoints.size(), 1u);
    EXPECT_EQ(r.checkpoints[0].hash, 0x0123456789abcdefull);
    EXPECT_EQ(r.frames, 5);
    EXPECT_EQ(r.finalHash, 0xfedcba9876543210ull);
}

TEST_F(ReplayFileTest, EveryCutOfTheFileIsRefusedAsTruncated) {
    WriteSample();
    const std::string whole = Contents();
    // The loop stops one byte short of the whole file, so even a file missing just its last
    // character has to be refused.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SetContents(whole.substr(0, cut));
        const std::string why = ReadError();
        // Cutting into the first word leaves nothing to know the file by.
        const bool headerLeft = cut >= std::string("turnbuckle-replay").size();
        EXPECT_EQ(why.rfind(headerLeft ? "truncated" : "not a turnbuckle replay", 0), 0u)
            << "cut at " << cut << ": " << why;
    }
}

TEST_F(ReplayFileTest, BadFilesAreRefusedWithOneLineNamingWhatIsWrong) {
    WriteSample();
    const std::string good = Contents();
    // Swaps the first occurrence only. If the text is not found, replace throws because the
    // position lies past the end, so a case that no longer matches the format fails loudly instead
    // of testing an unchanged file.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* what;
        std::string contents;
        const char* begins;    // the start of the refusal
        const char* mentions;  // and what it says
    };
    // Cases without a new checksum must be stopped by the checksum or by an earlier check of the
    // header. The resealed ones get past it and reach the check on the line's content. The
    // year-long frame time is 1p+25, or 2 to the 25th seconds, about 388 days. The early end names
    // frame 3 although events run to frame 4.
    const Case cases[] = {
        {"empty file", "", "not a turnbuckle replay", ""},
        {"another kind of file", "\x89PNG\r\n\x1a\n", "not a turnbuckle replay", ""},
        {"a newer format", replaced("turnbuckle-replay 1", "turnbuckle-replay 2"),
         "replay format 2; this program reads format 1", ""},
        {"one flipped byte", replaced("Punch", "Pinch"), "damaged: the checksum", ""},
        {"a line dropped", replaced("1 up Punch\n", ""), "damaged: the checksum", ""},
        {"frames going backwards", Resealed(replaced("2 touch-move", "0 touch-move")),
         "damaged: line ", "frame numbers go backwards"},
        {"a pad button out of range", Resealed(replaced("4 pad 0", "4 pad 64")), "damaged: line ",
         "bad pad button"},
        {"an unknown event", Resealed(replaced("4 back", "4 jump")), "damaged: line ",
         "unknown event"},
        {"a frame time of a year", Resealed(replaced("4 dt ", "4 dt 1p+25 ")), "damaged: line ",
         "bad frame time"},
        {"a position that is not a number",
         Resealed(replaced("3 mouse-move 1.8p+1", "3 mouse-move nan")), "damaged: line ",
         "bad mouse event"},
        {"a bad escape", Resealed(replaced("odd%20key", "odd%2")), "damaged: line ",
         "bad setting key"},
        {"the end before the last frame", Resealed(replaced("end 5 ", "end 3 ")), "damaged: line ",
         "end comes before"},
        {"no end line", Resealed(replaced("end 5 fedcba9876543210\n", "")),
         "truncated: no end line", ""},
        {"a header line in the events", Resealed(replaced("4 back", "seed 4")), "damaged: line ",
         "bad frame number"},
    };
    for (const Case& c : cases) {
        SetContents(c.contents);
        const std::string why = ReadError();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The check after it passes for an empty string, which is how a case says it has no
        // further wording to look for.
        EXPECT_EQ(why.rfind(c.begins, 0), 0u) << c.what << ": " << why;
        EXPECT_NE(why.find(c.mentions), std::string::npos) << c.what << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << c.what;
    }
}

// Nothing has been written in this test, so the reader meets a path that does not exist.
TEST_F(ReplayFileTest, MissingFileIsOneLineNotACrash) {
    const std::string why = ReadError();
    EXPECT_EQ(why.rfind("cannot read it", 0), 0u) << why;
}

}  // namespace
}  // namespace tb::test
