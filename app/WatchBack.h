#pragma once
// The bout just fought, watched again from its result panel. Every bout scene is kept in
// memory from the moment it is built: where the random draws, the clocks, the input and the
// stored settings stood, then each frame's time and input events. Asked to, it builds the
// scene again from there and feeds it the same frames: the entrance (and whatever came before
// the bell) flies by, the fight plays at 1x, 2x or 4x, and a skip (the banner's button, Esc,
// Enter, the pad's B or A) runs the rest at once. It ends on the same result panel, checked
// with the bout's state hash, and the taping goes on from there as if nothing had happened.
// While it plays the store runs on the values the bout started from and saves nothing, so no
// coin is paid twice and no progress or setting moves.
//
//   WatchBack watch;
//   watch.Install();          // before the first scene is built
//   per frame: watch.Frame(dt);   // in place of Engine::Step
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ReplaySession.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/SettingsStore.h"

namespace tb {

// What a tape holds, reserved up front: taping a frame allocates nothing.
struct WatchBackLimits {
    size_t frames = 60 * 60 * 15;  // a quarter of an hour at 60 frames a second
    size_t events = size_t{1} << 16;
};

class WatchBack {
  public:
    using Limits = WatchBackLimits;
    explicit WatchBack(Limits limits = {});
    ~WatchBack();
    WatchBack(const WatchBack&) = delete;
    WatchBack& operator=(const WatchBack&) = delete;

    // Hooks into the engine's scene builds, the input sampling and the result panels' offer.
    void Install();
    // One frame of the program's loop: a frame of the game as it goes, or of a playback.
    void Frame(float dt);

    // A whole bout scene is on tape (nothing ran out of room, no other scene came between).
    bool CanWatch() const;
    bool Watching() const { return phase_ != Phase::Off; }
    // Starts a playback at the end of this frame (or now, between frames); false when there
    // is nothing to watch or one is playing.
    bool Request(int speed);
    // Runs the rest of a playback at once, back to the result panel.
    void Skip();

    int Speed() const { return speed_; }
    long TapedFrames() const { return static_cast<long>(frameTimes_.size()); }
    // The last playback's verdict: empty when it ended in the taped state, else one line.
    const std::string& LastMismatch() const { return mismatch_; }
    int Playbacks() const { return playbacks_; }

  private:
    enum class Phase { Off, ToBell, Playing, Skipping };
    struct TapeEvent {
        uint32_t frame = 0;
        InputEvent::Kind kind = InputEvent::Kind::Back;
        uint8_t name = 0;
        int fingerId = 0;
        Vector2 position{0.0f};
        float value = 0.0f;
    };

    void OnSceneBuild(std::string_view scene);
    void OnEvent(const InputEvent& event);
    void LiveFrame(float dt);
    void PlaybackFrame();
    void Begin();
    void Finish();
    void FeedFrame(long frame);
    void ShowBanner();
    bool SkipAsked();

    Limits limits_;
    // What the scene was built from.
    bool taping_ = false;
    bool overflow_ = false;
    long builtAtFrame_ = 0;
    uint64_t randomState_ = 0;
    Engine::Clock clock_;
    InputState input_;
    SettingsStore::IntValues ints_;
    SettingsStore::TextValues texts_;
    std::string scene_;
    // Then, frame by frame.
    std::vector<float> frameTimes_;
    std::vector<TapeEvent> events_;
    std::vector<std::string> names_;
    std::vector<uint64_t> checkpoints_;
    RunFingerprint fingerprint_;

    // The playback.
    Phase phase_ = Phase::Off;
    int speed_ = 1;
    int requested_ = 0;  // speed asked for during a frame, 0 when none
    long playFrame_ = 0;
    size_t nextEvent_ = 0;
    size_t nextCheck_ = 0;
    RunFingerprint playFingerprint_;
    uint64_t wantFinal_ = 0;  // the taped bout's state at the request
    std::string mismatch_;
    int playbacks_ = 0;
    InputFeed live_;  // the player's input while a playback runs: only a skip is heard
    Ref<GameObject> skipButton_;
    class QuietSink;
    std::unique_ptr<QuietSink> quiet_;  // holds back the sound of frames that fly by
};

}  // namespace tb
