/*
 * Records a run as its starting state plus the input of each frame, and plays such a recording
 * back while checking that the fighters end up the same. Recorder and player keep matching frame
 * counters and feed the same kind of running hash, so a frame number means the same in both. Each
 * engine step must sit between one BeforeStep and one AfterStep, since AfterStep takes the hash
 * sample and then moves the counter on.
 */
#include "app/ReplaySession.h"

#include <cinttypes>
#include <cstdio>
#include <exception>

#include "app/AutoplayBot.h"
#include "app/BoutRunner.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"

namespace tb {

namespace {
// Each sample feeds the running hash, so another interval changes the later checkpoints and the
// final hash, and existing recordings would no longer match.
constexpr long kFramesPerCheckpoint = 60;
}

// Samples after frames 59, 119, 179 and so on.
bool RunFingerprint::AfterFrame(long frame) {
    if ((frame + 1) % kFramesPerCheckpoint != 0) return false;
    hash_.MixFighters();
    return true;
}

// Works on a copy, so asking for the final value leaves the running hash as it was.
uint64_t RunFingerprint::Final(long frames) const {
    BoutStateHash h = hash_;
    h.Mix(frames);
    h.MixFighters();
    return h.Value();
}

// The hook holds `this`, so it must not outlive the recorder, even when Finish was not called.
ReplayRecorder::~ReplayRecorder() {
    Input::recorder = nullptr;
}

bool ReplayRecorder::Start(const std::filesystem::path& file, Replay header, std::string& why) {
    header.program = TB_VERSION;
    header.screenWidth = Screen::width;
    header.screenHeight = Screen::height;
    const SettingsStore& store = SettingsStore::Get();
    header.settings.clear();
    for (const auto& [key, value] : store.Ints())
        header.settings.push_back({key, false, value, {}});
    for (const auto& [key, value] : store.Texts())
        header.settings.push_back({key, true, 0, value});
    // The hook goes in only once the file is open; a failed start leaves no recording behind.
    if (!writer_.Open(file, header, why)) return false;
    width_ = Screen::width;
    height_ = Screen::height;
    Input::recorder = [this](const InputEvent& e) { writer_.Event(frame_, e); };
    return true;
}

float ReplayRecorder::BeforeStep(float dt) {
    // lastDt_ starts at -1, so the first frame's time is written; a steady 1/60 then needs no
    // further entry.
    if (dt != lastDt_) {
        writer_.FrameTime(frame_, dt);
        lastDt_ = dt;
    }
    if (Screen::width != width_ || Screen::height != height_) {
        width_ = Screen::width;
        height_ = Screen::height;
        writer_.ScreenSize(frame_, width_, height_);
    }
    return dt;
}

void ReplayRecorder::AfterStep() {
    if (fingerprint_.AfterFrame(frame_)) writer_.Checkpoint(frame_, fingerprint_.Value());
    ++frame_;
}

bool ReplayRecorder::Finish(std::string& why) {
    Input::recorder = nullptr;
    // By now frame_ is the number of frames run, no longer the index of the last one.
    return writer_.Finish(frame_, fingerprint_.Final(frame_), why);
}

void ReplayPlayer::Prepare() {
    SettingsStore& store = SettingsStore::Get();
    // Must come before the writes below, which would otherwise go to the saved settings.
    store.OpenInMemory();
    for (const ReplaySetting& s : replay_.settings) {
        if (s.isText)
            store.SetString(s.key, s.text);
        else
            store.SetInt(s.key, s.number);
    }
    Screen::width = replay_.screenWidth;
    Screen::height = replay_.screenHeight;
    Random::InitState(replay_.seed);
}

// Each list has a cursor that moves only forward, so its entries must be in frame order. A frame
// without a new time keeps the previous one.
float ReplayPlayer::BeforeStep() {
    for (; nextTime_ < replay_.frameTimes.size() && replay_.frameTimes[nextTime_].frame <= frame_;
         ++nextTime_)
        dt_ = replay_.frameTimes[nextTime_].seconds;
    for (; nextScreen_ < replay_.screens.size() && replay_.screens[nextScreen_].frame <= frame_;
         ++nextScreen_) {
        Screen::width = replay_.screens[nextScreen_].width;
        Screen::height = replay_.screens[nextScreen_].height;
        Camera::OnScreenResized();
    }
    InputFeed& feed = Input::Feed();
    for (; nextEvent_ < replay_.events.size() && replay_.events[nextEvent_].frame <= frame_;
         ++nextEvent_) {
        const InputEvent& e = replay_.events[nextEvent_].event;
        if (e.kind != InputEvent::Kind::FocusLost) {
            feed.Apply(e);
            continue;
        }
        // As the window does: between frames, and a failing hook stops only itself.
        try {
            Input::FocusLost();
        } catch (const std::exception& ex) {
            Log::Debug("REPLAY: focus-lost hook failed: %s", ex.what());
        }
    }
    return dt_;
}

void ReplayPlayer::AfterStep() {
    if (fingerprint_.AfterFrame(frame_)) {
        // Steps over checkpoints of earlier frames, so that one left unmatched cannot block the
        // later ones.
        for (; nextCheck_ < replay_.checkpoints.size() &&
               replay_.checkpoints[nextCheck_].frame < frame_;
             ++nextCheck_) {
        }
        if (nextCheck_ < replay_.checkpoints.size() &&
            replay_.checkpoints[nextCheck_].frame == frame_) {
            const uint64_t want = replay_.checkpoints[nextCheck_++].hash;
            // Only the first difference is kept; it also makes Done() true.
            if (want != fingerprint_.Value() && mismatch_.empty()) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "the replay parted from the recording by frame %ld (state %016" PRIx64
                              ", recorded %016" PRIx64 ")",
                              frame_, fingerprint_.Value(), want);
                mismatch_ = line;
            }
        }
    }
    ++frame_;
}

std::string ReplayPlayer::Verdict() const {
    if (!mismatch_.empty()) return mismatch_;
    // Happens when the engine was asked to quit early; the final hash would say nothing then.
    if (frame_ < replay_.frames) return "the replay stopped before its end";
    const uint64_t got = fingerprint_.Final(frame_);
    if (got == replay_.finalHash) return {};
    char line[160];
    std::snprintf(line, sizeof line,
                  "the replay ended in another state than the recording (state %016" PRIx64
                  ", recorded %016" PRIx64 ")",
                  got, replay_.finalHash);
    return line;
}

void StartReplay(ReplayPlayer& player) {
    player.Prepare();
    // A career recording starts at its own scene, and its recorded input leads on to the bouts.
    StartFirstScene(player.Data().scene, player.Data().bouts > 0 && !player.Data().career);
}

void PlayToEnd(ReplayPlayer& player, AutoplayBot* watcher,
               const std::function<void(const BoutReport&)>& onReport) {
    Engine& engine = Engine::Get();
    size_t reported = 0;
    while (!player.Done() && !engine.QuitRequested()) {
        // The recorded input is fed before the watcher looks and the engine steps.
        const float dt = player.BeforeStep();
        if (watcher) watcher->BeforeFrame();
        engine.Step(dt);
        player.AfterStep();
        if (!watcher) continue;
        for (; reported < watcher->Reports().size(); ++reported)
            if (onReport) onReport(watcher->Reports()[reported]);
    }
}

}  // namespace tb
