#pragma once
// Sound: named clips, sources on scene objects, and a log of every play.
//
// Headless runs only keep time and the log; the window build installs an AudioSink that mixes.
//
//   auto* music = hud->AddComponent<AudioSource>(AudioSourceDef{
//       .clip = AudioClip::Get("bout_music"), .loop = true, .playOnAwake = true});
//   source->PlayOneShot(AudioClip::Get("swish"), 0.7f);
//   AudioSource::PlayClipAtPoint(AudioClip::Get("bell"), director->Position(), 1.0f);
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace tb {

class AudioSource;

// A named sound. Clips live for the whole program; pointers stay valid.
struct AudioClip {
    std::string name;
    float length = 1.0f;  // seconds

    // The clip of that name, created on first use (length 1 s until set).
    static const AudioClip* Get(std::string_view name);
    // Sets a clip's length (the window build sets the lengths of the sounds it synthesises).
    static void SetLength(std::string_view name, float seconds);
    // Every clip created so far, in creation order.
    static std::vector<const AudioClip*> All();
};

// One play request, as recorded for tests and diagnostics.
struct AudioPlay {
    double time = 0.0;  // unscaled seconds
    std::string clip;
    float volume = 1.0f;
    Vector3 position{0.0f};
    const AudioSource* source = nullptr;  // identity only; nullptr for PlayClipAtPoint
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
};

// The most recent plays (oldest dropped beyond kCapacity).
struct AudioLog {
    static constexpr size_t kCapacity = 4096;
    static const std::deque<AudioPlay>& Entries();
    static void Record(AudioPlay play);
    static void Clear();
    // Number of logged plays of a clip.
    static int Count(std::string_view clip);
};

// Implemented by the window backend to make the plays audible. Voices are keyed by an
// opaque id (the source); a voice that is started again restarts.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    virtual void StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void StopVoice(const void* voice) = 0;
    virtual void SetVoiceVolume(const void* voice, float volume) = 0;
    virtual void SetVoicePaused(const void* voice, bool paused) {}
};

struct Audio {
    // Installs the mixer (nullptr: none, the headless default). The sink is not owned.
    static void SetSink(AudioSink* sink);
    static AudioSink* Sink();
};

// Creation parameters of an audio source.
struct AudioSourceDef {
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
};

class AudioSource : public Component {
  public:
    AudioSource();
    explicit AudioSource(const AudioSourceDef& def);
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    // Plays `clip` from its start; a non-looping clip stops after its length of unscaled time.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on top of whatever the source plays; Stop does not cut it.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into the playing clip.
    float time() const { return static_cast<float>(elapsed_); }

    // Plays a clip once at a world point, with no source object.
    static void PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume = 1.0f);

    // Runs when the source becomes active: plays when playOnAwake is set.
    void OnEnable() override;
    // Runs when the source or its object is switched off: stops the clip.
    void OnDisable() override;
    const char* TypeName() const override { return "AudioSource"; }

    // Engine entry point: advances the playing clip by unscaled time (audio phase).
    void AudioStep(float unscaledDelta);

  private:
    float EffectiveVolume() const { return mute ? 0.0f : volume; }
    bool playing_ = false;
    bool paused_ = false;
    double elapsed_ = 0.0;
    float sentVolume_ = -1.0f;  // last volume given to the sink
};

// Advances every playing source after LateUpdate.
class AudioSystem : public System {
  public:
    // Engine entry point: phase 8 of the frame.
    void PlatformUpdate() override;

    // Internal: sources register on construction and leave on destruction.
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);

  private:
    std::vector<AudioSource*> sources_;
};

}  // namespace tb
