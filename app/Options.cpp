/*
 * Turns the command line into an Options value, or into a one-line error naming the argument at
 * fault. One loop walks the arguments from left to right, pulls in the following value where an
 * option takes one, and has small parsers accept a number only when the whole text is one and lies
 * in range. Checks that need several options at once come after the loop, so the order in which
 * they were typed does not matter. The first problem ends the parsing.
 */
#include "app/Options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "state/SettingsKeys.h"

namespace tb {

namespace {

// Plain decimal only: from_chars takes no sign, spaces or "0x" prefix, and reports overflow.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    // Both tests below are needed: from_chars stops at the first character it cannot use and still
    // reports success, so "12ab" gives 12 and only the end test refuses it. A minus does parse
    // into the signed types, so for "-5" it is the caller's lower bound that says no.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A count of frames, 1 (or 0) up to `most`.
bool ParseCount(std::string_view text, long least, long most, long& out) {
    // The bounds are looked at only after a full parse. With `most` at 2147483647, "2147483648" is
    // refused either way: by the bound where long has 64 bits, by overflow where it has 32.
    return ParseNumber(text, out) && out >= least && out <= most;
}

// Decimal seconds; "inf", "nan" and values beyond a double (1e400) are refused, as is "0x10".
// strtod, not from_chars: the browser build's C++ library has no floating-point from_chars.
// strtod alone would also take spaces, a '+', "0x10", "inf" and "nan"; the character check
// keeps to plain decimals first.
bool ParseSeconds(std::string_view text, double& out) {
    if (text.empty() || text.front() == '+' ||
        text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return false;
    // strtod reads up to a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would refuse a good number.
    errno = 0;
    out = std::strtod(copy.c_str(), &end);
    // The end test catches what the character check lets through: "1.2.3" stops after "1.2", and
    // "5e" after "5".
    return end == copy.c_str() + copy.size() && errno != ERANGE && std::isfinite(out) &&
           out >= 0.0 && out <= kMaxSeconds;
}

// Splits at the first 'x', so "1280x720" gives 1280 and 720. A second 'x' stays in the height part
// and fails there; an empty part fails too. `w` and `h` may already be overwritten when this
// returns false.
bool ParseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 320 &&
           h >= 200 && w <= 16384 && h <= 16384;
}

}  // namespace

// The limits are typed out here and again in the error texts of ParseOptions, so a change to
// kMaxFrames, kMaxBenchFrames or kMaxSeconds must be carried to both by hand.
const char* UsageText() {
    return "usage: turnbuckle [options]\n"
           "  --help                 show this text and exit\n"
           "  --version              print the version and exit\n"
           "  --headless             run without a window (fixed frame time of 1/60 s)\n"
           "  --seconds S            stop after S seconds of game time (0 to 10000000)\n"
           "  --frames N             stop after N frames (0 to 2147483647)\n"
           "  --seed N               seed the random source (repeatable runs)\n"
           "  --data-dir DIR         keep the saved settings in DIR\n"
           "  --print-settings       print every stored key as key=value, sorted, and exit\n"
           "  --scene NAME           start in the named scene (e.g. GamePlay)\n"
           "  --autoplay             a bot plays the player's side through the on-screen controls\n"
           "  --bouts K              play K bouts one after the other and print a line for each\n"
           "  --set KEY=VALUE        write a settings key before the first scene (repeatable)\n"
           "  --trace FILE           write one JSON line per scene load, store write, ad,\n"
           "                         analytics event, scripted sequence, blow, knock-out and\n"
           "                         bout result to FILE\n"
           "  --record FILE          record the run's input to a replay file\n"
           "  --replay FILE          play a replay file back (headless or in a window) and check\n"
           "                         that it ends as recorded: exit 1 if not, 2 if the file is "
           "bad\n"
           "  --windowed             run in a window (default)\n"
           "  --fullscreen           run full screen\n"
           "  --size WxH             window size in pixels (default 1280x720)\n"
           "  --screenshot FILE.png  write the last frame as a PNG (with --frames; window only)\n"
           "  --bench-frames N       draw N frames (1 to 1000000), print frame-time statistics\n"
           "                         (window only)\n"
           "  --verbose              print debug log lines\n"
           "environment:\n"
           "  TB_ASSET_DIR=DIR       read the game's assets from DIR, not the built-in folder\n";
}

// An option given twice keeps its last value, except --set, which collects every assignment in
// order. An empty `error` in the result means success.
ParseResult ParseOptions(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of the whole result, so the options read so far travel along with the error.
    auto fail = [&r](std::string_view arg, std::string_view why) {
        r.error = std::string(arg) + ": " + std::string(why) + " (see --help)";
        return r;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves the loop's own `i` onto the value, so the next round starts after it. The next
        // argument is taken whatever it looks like: "--scene --headless" asks for a scene called
        // "--headless".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--print-settings") {
            o.printSettings = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--windowed") {
            o.fullscreen = false;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseSeconds(v, s))
                return fail(arg, "needs a decimal number of seconds from 0 to 10000000");
            o.seconds = s;
        } else if (arg == "--frames") {
            long n = 0;
            if (!value(v) || !ParseCount(v, 0, kMaxFrames, n))
                return fail(arg, "needs a decimal frame count from 0 to 2147483647");
            o.frames = n;
        } else if (arg == "--seed") {
            unsigned long n = 0;
            if (!value(v) || !ParseNumber(v, n)) return fail(arg, "needs a non-negative number");
            o.seed = n;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty()) return fail(arg, "needs a folder");
            o.dataDir = std::string(v);
        } else if (arg == "--scene") {
            if (!value(v) || v.empty()) return fail(arg, "needs a scene name");
            o.scene = std::string(v);
        } else if (arg == "--bouts") {
            int n = 0;
            if (!value(v) || !ParseNumber(v, n) || n < 1)
                return fail(arg, "needs a positive count");
            o.bouts = n;
        } else if (arg == "--set") {
            if (!value(v)) return fail(arg, "needs KEY=VALUE");
            // An empty answer means the assignment is accepted; otherwise the answer is the reason
            // shown.
            if (const std::string why = CheckSettingAssignment(v); !why.empty())
                return fail(arg, why);
            o.settings.emplace_back(v);
        } else if (arg == "--record" || arg == "--replay") {
            if (!value(v) || v.empty()) return fail(arg, "needs a file name");
            (arg == "--record" ? o.record : o.replay) = std::string(v);
        } else if (arg == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height))
                return fail(arg, "needs a size such as 1280x720");
        } else if (arg == "--trace") {
            if (!value(v) || v.empty()) return fail(arg, "needs a file name");
            o.trace = std::string(v);
        } else if (arg == "--screenshot") {
            if (!value(v) || v.empty()) return fail(arg, "needs a file name");
            o.screenshot = std::string(v);
        } else if (arg == "--bench-frames") {
            long n = 0;
            if (!value(v) || !ParseCount(v, 1, kMaxBenchFrames, n))
                return fail(arg, "needs a decimal frame count from 1 to 1000000");
            o.benchFrames = n;
        } else {
            return fail(arg, "unknown option");
        }
    }
    // Both only mean something where frames are drawn.
    if (o.headless && !o.screenshot.empty())
        return fail("--screenshot", "needs a window; it cannot be used with --headless");
    if (o.headless && o.benchFrames > 0)
        return fail("--bench-frames", "needs a window; it cannot be used with --headless");
    // A replay brings its own start and input.
    if (!o.replay.empty()) {
        // Names just the first clash in this order, even if several were given. The optionals are
        // tested for presence, not value, so "--frames 0" and "--seed 0" clash too. For bouts and
        // benchFrames zero can mean "not given", because the loop refuses 0 for both.
        const char* clash = !o.record.empty()     ? "--record"
                            : o.seed              ? "--seed"
                            : !o.scene.empty()    ? "--scene"
                            : o.autoplay          ? "--autoplay"
                            : o.bouts > 0         ? "--bouts"
                            : o.frames            ? "--frames"
                            : o.seconds           ? "--seconds"
                            : o.benchFrames > 0   ? "--bench-frames"
                            : o.printSettings     ? "--print-settings"
                            : !o.settings.empty() ? "--set"
                                                  : nullptr;
        if (clash)
            return fail(clash,
                        "cannot be used with --replay: the replay file sets the start "
                        "and the input");
    }
    return r;
}

}  // namespace tb
