#pragma once
// Input-only replays. A recording notes what the run started from and every input event each
// frame sampled; playing it back feeds those events to the same frames from the same start and
// checks the bout's state hash once a game second and at the end.
//
//   ReplayRecorder rec;                        ReplayPlayer play(std::move(replay));
//   rec.Start(file, header, why);              play.Prepare();
//   per frame: dt = rec.BeforeStep(dt);        per frame: dt = play.BeforeStep();
//              Step(dt); rec.AfterStep();                 Step(dt); play.AfterStep();
//   rec.Finish(why);                           play.Verdict();
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ReplayFile.h"
#include "scenes/BoutStateHash.h"

namespace tb {

// The state hash a recording stores and a replay compares: the fighters once a game second,
// then the frame count and the fighters at the end.
class RunFingerprint {
  public:
    // After frame `frame` (0-based) has run; true when it took a sample (a checkpoint).
    bool AfterFrame(long frame);
    uint64_t Value() const { return hash_.Value(); }
    uint64_t Final(long frames) const;

  private:
    BoutStateHash hash_;
};

class ReplayRecorder {
  public:
    ReplayRecorder() = default;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;
    ~ReplayRecorder();

    // Writes the start: `header`'s seed, scene and bouts, this program's version, the screen
    // size and every key in the settings store as it is now; then records every input event.
    bool Start(const std::filesystem::path& file, Replay header, std::string& why);
    // Before each engine step: notes the frame time and a changed screen size; returns `dt`.
    float BeforeStep(float dt);
    // After each engine step.
    void AfterStep();
    // Stores the final state hash and closes the file.
    bool Finish(std::string& why);

  private:
    ReplayWriter writer_;
    long frame_ = 0;
    float lastDt_ = -1.0f;
    int width_ = 0, height_ = 0;
    RunFingerprint fingerprint_;
};

class ReplayPlayer {
  public:
    explicit ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

    // Puts the settings store (in memory: a replay saves nothing), the screen size and the
    // random source where the recording started. The caller then starts the recorded scene.
    void Prepare();
    const Replay& Data() const { return replay_; }
    long Frame() const { return frame_; }
    // Every recorded frame has run, or the state already differs.
    bool Done() const { return frame_ >= replay_.frames || !mismatch_.empty(); }
    // Feeds this frame's events and returns its frame time.
    float BeforeStep();
    // Compares the state with the recording's checkpoint for this frame, if any.
    void AfterStep();
    // Empty when the run ended in the recorded state; otherwise one line saying where it
    // parted. Call once Done().
    std::string Verdict() const;

  private:
    Replay replay_;
    long frame_ = 0;
    size_t nextEvent_ = 0, nextTime_ = 0, nextScreen_ = 0, nextCheck_ = 0;
    float dt_ = 1.0f / 60.0f;
    RunFingerprint fingerprint_;
    std::string mismatch_;
};

class AutoplayBot;
struct BoutReport;

// Prepares `player` and starts the scene its recording started in.
void StartReplay(ReplayPlayer& player);

// Plays a started replay to its end (or to where it parts from the recording) at the
// recorded frame times, without a window. A watcher, if given, hands each bout's report
// to `onReport` as the recorded run saw it.
void PlayToEnd(ReplayPlayer& player, AutoplayBot* watcher,
               const std::function<void(const BoutReport&)>& onReport);

}  // namespace tb
