#pragma once
// Command-line options of the turnbuckle program.
#include <optional>
#include <string>
#include <vector>

namespace tb {

// Limits of the numeric options; larger values are refused rather than cut or run forever.
inline constexpr long kMaxFrames = 2147483647;  // what the window build counts in an int
inline constexpr long kMaxBenchFrames = 1000000;
inline constexpr double kMaxSeconds = 10000000.0;

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;
    bool printSettings = false;
    std::optional<double> seconds;  // stop after this much game time
    std::optional<long> frames;     // stop after this many frames
    std::optional<unsigned long> seed;
    std::string dataDir;  // empty: the per-user data folder
    std::string scene;    // empty: the start-up scene
    bool autoplay = false;
    int bouts = 0;  // > 0: play this many bouts one after the other, printing a line for each
    std::vector<std::string> settings;  // "KEY=VALUE" written before the first scene starts
    std::string trace;   // non-empty: write a line of JSON for every event of note to this file
    std::string record;  // write the run's input to this replay file
    std::string replay;  // play this replay file back instead of taking input
    // Window build.
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string screenshot;  // never with headless
    long benchFrames = 0;    // never with headless
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: one line naming the bad argument
};

ParseResult ParseOptions(int argc, const char* const* argv);
const char* UsageText();

}  // namespace tb
