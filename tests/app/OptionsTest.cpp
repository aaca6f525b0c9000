// The command line: every value is read exactly as written or refused with one line naming
// the option; nothing is cut to fewer bits, nothing runs forever by accident.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::test {
namespace {

// The cases list just what a user would type; the name put in front stands in for argv[0]. The
// array has no closing null pointer as main's argv does, so a case that ends right after an
// option, such as "--frames" alone, can only be refused by going by the count.
ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "turnbuckle");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(OptionsTest, OddValuesAreRefusedWithOneLineNamingTheOption) {
    struct Case {
        std::vector<const char*> args;
        const char* option;  // the option the line names
    };
    // Several numbers sit just past a limit or a type's width: 2147483648 is one above the largest
    // 32-bit int, 4294967297 is 2^32 + 1 and would pass as 1 if cut to 32 bits, and
    // 18446744073709551616 is 2^64, one above the largest 64-bit seed. Where two options clash
    // with --replay, the line must name the other one, even when it was written first, as --scene
    // is.
    const Case cases[] = {
        {{"--headless", "--bench-frames", "100"}, "--bench-frames"},
        {{"--bench-frames", "100", "--headless"}, "--bench-frames"},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot"},
        {{"--frames", "2147483648"}, "--frames"},
        {{"--frames", "4294967297"}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--bench-frames", "4294967297"}, "--bench-frames"},
        {{"--bench-frames", "1000001"}, "--bench-frames"},
        {{"--bench-frames", "0"}, "--bench-frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "0x10"}, "--frames"},
        {{"--frames", " 10"}, "--frames"},
        {{"--frames", "+10"}, "--frames"},
        {{"--frames", ""}, "--frames"},
        {{"--frames"}, "--frames"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "infinity"}, "--seconds"},
        {{"--seconds", "1e400"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},
        {{"--seconds", " 5"}, "--seconds"},
        {{"--seconds", "5 "}, "--seconds"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", ""}, "--seconds"},
        {{"--seed", "0x10"}, "--seed"},
        {{"--seed", " 7"}, "--seed"},
        {{"--seed", "-7"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--bouts", " 3"}, "--bouts"},
        {{"--bouts", "0"}, "--bouts"},
        {{"--size", " 1280x720"}, "--size"},
        {{"--size", "0x500x720"}, "--size"},
        {{"--bogus"}, "--bogus"},
        {{"--replay"}, "--replay"},
        {{"--record", ""}, "--record"},
        {{"--replay", "a.tbr", "--record", "b.tbr"}, "--record"},
        {{"--replay", "a.tbr", "--seed", "7"}, "--seed"},
        {{"--scene", "GamePlay", "--replay", "a.tbr"}, "--scene"},
        {{"--replay", "a.tbr", "--autoplay"}, "--autoplay"},
        {{"--replay", "a.tbr", "--bouts", "2"}, "--bouts"},
        {{"--replay", "a.tbr", "--frames", "10"}, "--frames"},
        {{"--replay", "a.tbr", "--set", "Coin=5"}, "--set"},
    };
    for (const Case& c : cases) {
        // The quotes make an empty value or a stray blank visible in a failure: ' 10' is not '10'.
        std::string shown;
        for (const char* a : c.args)
            shown += std::string("'") + a + "' ";
        SCOPED_TRACE(shown);
        const ParseResult r = Parse(c.args);
        EXPECT_FALSE(r.error.empty()) << "accepted";
        // An accepted case has already failed above; its empty error has nothing more to check,
        // and the remaining cases still run.
        if (r.error.empty()) continue;
        // The colon and blank are part of the match, so a longer option that merely begins with
        // the same letters does not pass.
        EXPECT_TRUE(r.error.starts_with(std::string(c.option) + ": ")) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(OptionsTest, PlainValuesUpToTheirLimitsAreReadExactly) {
    const ParseResult r = Parse({"--frames", "2147483647", "--seconds", "10000000", "--seed",
                                 "18446744073709551615", "--bench-frames", "1000000", "--size",
                                 "1920x1080", "--screenshot", "shot.png", "--bouts", "3"});
    // A refused line stops the test here, so the fields below are compared only after a good
    // parse.
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.frames, 2147483647L);
    EXPECT_EQ(r.options.seconds, 10000000.0);
    // This is 2^64 - 1. A detour through a signed 64-bit integer or a double would not keep it:
    // the nearest double is 2^64.
    EXPECT_EQ(r.options.seed, 18446744073709551615UL);
    EXPECT_EQ(r.options.benchFrames, 1000000L);
    EXPECT_EQ(r.options.width, 1920);
    EXPECT_EQ(r.options.height, 1080);
    EXPECT_EQ(r.options.bouts, 3);

    // Zero is a valid count for --frames, though --bench-frames and --bouts refuse it. 2.5e1 is
    // 2.5 times 10, and 25 has an exact double, so comparing with == is sound.
    const ParseResult small = Parse({"--headless", "--frames", "0", "--seconds", "2.5e1"});
    ASSERT_EQ(small.error, "");
    EXPECT_EQ(small.options.frames, 0L);
    EXPECT_EQ(small.options.seconds, 25.0);
}

}  // namespace
}  // namespace tb::test
