#include "app/WatchBack.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <exception>

#include "frontend/ReplayOffer.h"
#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UIRect.h"
#include "scenes/BoutView.h"
#include "scenes/MenuKit.h"

namespace tb {
namespace {

constexpr const char* kBoutScene = "GamePlay";
// Frames run per shown frame while the entrance or a skipped rest flies by.
constexpr int kFastFrames = 120;
constexpr size_t kMaxNames = 64;

}  // namespace

// Passes the sound on, but the one-shots only while the frames are watched: a skipped
// stretch would otherwise play all its blows at once. Looping voices go through, so the
// music of a bout watched from the bell plays.
class WatchBack::QuietSink : public AudioSink {
  public:
    explicit QuietSink(AudioSink& out) : out_(out) {}
    void PlayOneShot(const AudioClip& clip, float volume) override {
        if (!quiet) out_.PlayOneShot(clip, volume);
    }
    void StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) override {
        out_.StartVoice(voice, clip, volume, loop);
    }
    void StopVoice(const void* voice) override { out_.StopVoice(voice); }
    void SetVoiceVolume(const void* voice, float volume) override {
        out_.SetVoiceVolume(voice, volume);
    }
    void SetVoicePaused(const void* voice, bool paused) override {
        out_.SetVoicePaused(voice, paused);
    }
    AudioSink& Out() { return out_; }
    bool quiet = false;

  private:
    AudioSink& out_;
};

WatchBack::WatchBack(Limits limits) : limits_(limits) {
    frameTimes_.reserve(limits_.frames);
    events_.reserve(limits_.events);
    names_.reserve(kMaxNames);
    checkpoints_.reserve(limits_.frames / 60 + 1);
}

WatchBack::~WatchBack() {
    if (Watching()) SettingsStore::Get().EndScratch();
    if (quiet_ && Audio::Sink() == quiet_.get()) Audio::SetSink(&quiet_->Out());
    Input::tape = nullptr;
    Input::ignoreFocusLoss = false;
    Analytics::heldBack = false;
    ReplayOffer::onWatch = nullptr;
}

void WatchBack::Install() {
    Engine::Get().onSceneBuild = [this](std::string_view scene) { OnSceneBuild(scene); };
    Input::tape = [this](const InputEvent& e) { OnEvent(e); };
    ReplayOffer::onWatch = [this](int speed) { return Request(speed); };
}

void WatchBack::OnSceneBuild(std::string_view scene) {
    if (Watching()) {
        // The playback's own build: the old scene has gone (whatever its going did), and
        // the new one starts from the clocks, draws and input the bout's build saw.
        Engine::Get().RestoreClock(clock_);
        Random::SetState(randomState_);
        Input::RestoreState(input_);
        return;
    }
    frameTimes_.clear();
    events_.clear();
    checkpoints_.clear();
    fingerprint_ = RunFingerprint{};
    overflow_ = false;
    taping_ = scene == kBoutScene;
    if (!taping_) return;
    // Between frames or at the end of one: the scene's frames all come after this one.
    Engine& engine = Engine::Get();
    builtAtFrame_ = engine.FrameIndex();
    clock_ = engine.SaveClock();
    randomState_ = Random::State();
    input_ = Input::SaveState();
    const SettingsStore& store = SettingsStore::Get();
    ints_ = store.Ints();
    texts_ = store.Texts();
    scene_.assign(scene);
}

void WatchBack::OnEvent(const InputEvent& e) {
    if (!taping_ || Watching() || overflow_) return;
    if (events_.size() == events_.capacity()) {
        overflow_ = true;
        Log::Info("REPLAY: the bout's input outgrew its %zu events; it cannot be watched back",
                  events_.capacity());
        return;
    }
    TapeEvent t;
    t.frame = static_cast<uint32_t>(frameTimes_.size());
    t.kind = e.kind;
    t.fingerId = e.fingerId;
    t.position = e.position;
    t.value = e.value;
    if (!e.name.empty()) {
        auto it = std::find(names_.begin(), names_.end(), e.name);
        if (it == names_.end()) {
            if (names_.size() == kMaxNames) {
                overflow_ = true;
                Log::Info(
                    "REPLAY: more than %zu input names in one bout; it cannot be watched "
                    "back",
                    kMaxNames);
                return;
            }
            names_.emplace_back(e.name);
            it = names_.end() - 1;
        }
        t.name = static_cast<uint8_t>(it - names_.begin());
    }
    events_.push_back(t);
}

bool WatchBack::CanWatch() const {
    return taping_ && !overflow_ && !frameTimes_.empty();
}

bool WatchBack::Request(int speed) {
    if (Watching() || !CanWatch()) return false;
    requested_ = std::max(1, speed);
    return true;
}

void WatchBack::Skip() {
    if (Watching()) phase_ = Phase::Skipping;
}

void WatchBack::Frame(float dt) {
    if (Watching()) {
        PlaybackFrame();
        return;
    }
    LiveFrame(dt);
    if (requested_ > 0) Begin();
}

void WatchBack::LiveFrame(float dt) {
    Engine& engine = Engine::Get();
    engine.Step(dt);
    // A frame that ended in building the bout scene is the last of the scene before.
    if (!taping_ || overflow_ || engine.FrameIndex() <= builtAtFrame_) return;
    if (frameTimes_.size() == frameTimes_.capacity()) {
        overflow_ = true;
        Log::Info("REPLAY: the bout outlasted %zu frames; it cannot be watched back",
                  frameTimes_.capacity());
        return;
    }
    const long n = static_cast<long>(frameTimes_.size());
    frameTimes_.push_back(dt);
    if (fingerprint_.AfterFrame(n)) checkpoints_.push_back(fingerprint_.Value());
}

void WatchBack::Begin() {
    speed_ = requested_;
    requested_ = 0;
    if (!CanWatch()) return;
    ++playbacks_;
    mismatch_.clear();
    wantFinal_ = fingerprint_.Final(TapedFrames());
    playFrame_ = 0;
    nextEvent_ = 0;
    nextCheck_ = 0;
    playFingerprint_ = RunFingerprint{};
    phase_ = Phase::ToBell;
    // Whatever the player holds now is theirs, not the bout's.
    live_.mouseAsTouch = Input::Feed().mouseAsTouch;
    Input::Feed().Clear();
    Input::ignoreFocusLoss = true;
    Analytics::heldBack = true;
    if (AudioSink* sink = Audio::Sink(); sink != nullptr && sink != quiet_.get()) {
        quiet_ = std::make_unique<QuietSink>(*sink);
        Audio::SetSink(quiet_.get());
    }

    // The start the bout had: its settings (in scratch), then the rest as it is built.
    SettingsStore::Get().BeginScratch(ints_, texts_);
    Engine::Get().LoadSceneImmediate(scene_);
    ShowBanner();
    Log::Info("REPLAY: watching the bout back at %dx (%ld frames)", speed_, TapedFrames());
}

// A strip over the fight that says what this is and offers the skip. It takes no touches:
// the taped ones must reach what they reached in the bout; a skip is heard from the player's
// own input, before the frame.
void WatchBack::ShowBanner() {
    GameObject* canvas = CreateObject({.name = "WatchBackCanvas"});
    canvas->AddComponent<Canvas>(CanvasDef{.sortingOrder = 50});
    GameObject* strip =
        menu::Widget(canvas, "WatchBackBanner",
                     {.anchor = Anchor::Top, .position = {0, 196}, .size = {440, 58}});
    strip->AddComponent<Image>(
        ImageDef{.sprite = "panel", .color = Color::Rgb(22, 26, 40, 220), .raycastTarget = false});
    char caption[32];
    std::snprintf(caption, sizeof caption, "REPLAY %dX", speed_);
    menu::Label(strip, "Caption", {.anchor = Anchor::Left, .position = {110, 0}, .size = {200, 50}},
                {.text = caption, .fontSize = 28, .color = Color::Rgb(255, 196, 36), .bold = true});
    GameObject* skip =
        menu::Widget(strip, "WatchBackSkip",
                     {.anchor = Anchor::Right, .position = {-100, 0}, .size = {180, 46}});
    skip->AddComponent<Image>(
        ImageDef{.sprite = "button", .color = Color::Rgb(200, 120, 30), .raycastTarget = false});
    menu::Label(skip, "Caption", {.anchor = Anchor::Stretch},
                {.text = "SKIP (ESC)", .fontSize = 24, .bold = true});
    skipButton_ = skip;
}

bool WatchBack::SkipAsked() {
    // The player's input of this frame is taken aside whole; the taped input goes in instead.
    std::swap(live_, Input::Feed());
    bool skip = live_.HasBack() || live_.HasButtonDown(ui_input::kSubmit);
    Vector2 at;
    if (!skip && skipButton_ != nullptr && live_.HasPointerDown(at))
        if (const UIRect* rect = skipButton_->GetComponent<UIRect>())
            skip = rect->PixelRect().Contains(at);
    live_.Clear();
    return skip;
}

void WatchBack::FeedFrame(long frame) {
    InputFeed& feed = Input::Feed();
    for (; nextEvent_ < events_.size() && static_cast<long>(events_[nextEvent_].frame) <= frame;
         ++nextEvent_) {
        const TapeEvent& t = events_[nextEvent_];
        InputEvent e;
        e.kind = t.kind;
        if (t.kind == InputEvent::Kind::Axis || t.kind == InputEvent::Kind::ButtonDown ||
            t.kind == InputEvent::Kind::ButtonUp)
            e.name = names_[t.name];
        e.fingerId = t.fingerId;
        e.position = t.position;
        e.value = t.value;
        if (t.kind != InputEvent::Kind::FocusLost) {
            feed.Apply(e);
            continue;
        }
        // As the window does: between frames, and a failing hook stops only itself.
        if (Input::onFocusLost) try {
                Input::onFocusLost();
            } catch (const std::exception& ex) {
                Log::Debug("REPLAY: focus-lost hook failed: %s", ex.what());
            }
    }
}

void WatchBack::PlaybackFrame() {
    if (SkipAsked()) phase_ = Phase::Skipping;
    Engine& engine = Engine::Get();
    const long total = TapedFrames();
    const int run = phase_ == Phase::Playing ? speed_ : kFastFrames;
    if (quiet_) quiet_->quiet = phase_ != Phase::Playing;
    int budget = run;
    for (int i = 0; i < budget && playFrame_ < total; ++i) {
        FeedFrame(playFrame_);
        const bool shown = i + 1 == budget || playFrame_ + 1 == total;
        engine.Step(frameTimes_[static_cast<size_t>(playFrame_)], shown);
        if (playFingerprint_.AfterFrame(playFrame_)) {
            const uint64_t want = nextCheck_ < checkpoints_.size() ? checkpoints_[nextCheck_] : 0;
            if (playFingerprint_.Value() != want && mismatch_.empty()) {
                char line[160];
                std::snprintf(line, sizeof line,
                              "the bout watched back parted from the bout fought by frame %ld "
                              "(state %016" PRIx64 ", fought %016" PRIx64 ")",
                              playFrame_, playFingerprint_.Value(), want);
                mismatch_ = line;
            }
            ++nextCheck_;
        }
        ++playFrame_;
        // From the bell on the fight goes at the chosen speed; the frame after it is shown.
        if (phase_ == Phase::ToBell && BoutView::BellRung()) {
            phase_ = Phase::Playing;
            if (quiet_) quiet_->quiet = false;
            if (!shown) budget = i + 2;
        }
    }
    Input::fightControls = false;  // the pad's B skips, it does not kick
    if (playFrame_ >= total) Finish();
}

void WatchBack::Finish() {
    const long total = TapedFrames();
    if (mismatch_.empty() && playFingerprint_.Final(total) != wantFinal_) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "the bout watched back ended in another state than the bout fought "
                      "(state %016" PRIx64 ", fought %016" PRIx64 ")",
                      playFingerprint_.Final(total), wantFinal_);
        mismatch_ = line;
    }
    if (!mismatch_.empty()) Log::Warning("REPLAY: %s", mismatch_.c_str());
    phase_ = Phase::Off;
    SettingsStore::Get().EndScratch();
    Input::ignoreFocusLoss = false;
    Analytics::heldBack = false;
    if (quiet_) quiet_->quiet = false;
    if (skipButton_ != nullptr) Engine::Get().Destroy(skipButton_->Parent()->Parent());
    skipButton_ = {};
}

}  // namespace tb
