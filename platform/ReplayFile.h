#pragma once
// The replay file: what a recorded run started from (program, seed, start scene, screen size,
// stored settings) and every input event its frames sampled, with the frame numbers, the frame
// times and state hashes to check a replay against. Text, one record a line, closed by a
// checksum; docs/replay-format.md describes it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace tb {

inline constexpr int kReplayFormat = 1;

struct ReplaySetting {
    std::string key;
    bool isText = false;
    int32_t number = 0;
    std::string text;
};

struct ReplayEvent {
    long frame = 0;
    InputEvent event;  // names point into Replay::names
};

struct ReplayFrameTime {
    long frame = 0;  // from this frame on
    float seconds = 0.0f;
};

struct ReplayScreen {
    long frame = 0;  // from this frame on
    int width = 0, height = 0;
};

struct ReplayCheckpoint {
    long frame = 0;  // after this frame has run
    uint64_t hash = 0;
};

struct Replay {
    std::string program;  // version of the program that recorded it
    uint64_t seed = 0;
    std::string scene;    // empty: the start-up scene
    int bouts = 0;        // > 0: a --bouts run
    bool career = false;  // a --bouts run through the career, from the start-up scene
    int screenWidth = 1280, screenHeight = 720;
    std::vector<ReplaySetting> settings;
    std::vector<ReplayFrameTime> frameTimes;  // by frame, the first at frame 0
    std::vector<ReplayEvent> events;          // by frame
    std::vector<ReplayScreen> screens;        // window size changes, by frame
    std::vector<ReplayCheckpoint> checkpoints;
    long frames = 0;  // frames the run stepped
    uint64_t finalHash = 0;
    std::set<std::string, std::less<>> names;  // storage of the events' names
};

// Writes a replay as the run goes, so a long run holds nothing but the open file.
class ReplayWriter {
  public:
    ReplayWriter() = default;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;
    ~ReplayWriter();

    // Creates the file and writes everything up to the first frame; false with `why` set.
    bool Open(const std::filesystem::path& file, const Replay& header, std::string& why);
    void FrameTime(long frame, float seconds);
    void ScreenSize(long frame, int width, int height);
    void Event(long frame, const InputEvent& event);
    void Checkpoint(long frame, uint64_t hash);
    // Writes the end and the checksum and closes; false with `why` when the disk failed.
    bool Finish(long frames, uint64_t hash, std::string& why);
    bool IsOpen() const { return file_ != nullptr; }

  private:
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    uint64_t sum_ = 0;
    bool failed_ = false;
};

// Reads and checks a whole replay file. Returns the empty text, or one line naming what is
// wrong: not a replay, another format version, truncated, damaged (with the line).
std::string ReadReplay(const std::filesystem::path& file, Replay& out);

}  // namespace tb
