/*
 * Keeps the named clips, a bounded log of plays and each source's playback clock, while an
 * optional sink makes the sound. A source joins AudioSystem when built, and the system's update
 * hands it the frame's unscaled time to advance its clock, end or wrap its clip and forward volume
 * changes. Play requests are logged before the sink is consulted, so timing and log work the same
 * with no sink installed.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace tb {

namespace {

// Clips are never freed: sources and game code hold plain pointers to them.
std::vector<std::unique_ptr<AudioClip>>& Clips() {
    static std::vector<std::unique_ptr<AudioClip>> clips;
    return clips;
}

AudioClip* FindClip(std::string_view name) {
    for (const auto& c : Clips())
        if (c->name == name) return c.get();
    return nullptr;
}

std::deque<AudioPlay>& LogEntries() {
    static std::deque<AudioPlay> entries;
    return entries;
}

AudioSink* g_sink = nullptr;

}  // namespace

// --- Clips -------------------------------------------------------------------------------------

const AudioClip* AudioClip::Get(std::string_view name) {
    if (AudioClip* c = FindClip(name)) return c;
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    Clips().push_back(std::move(clip));
    // Growing the vector moves the unique_ptrs but not the clips they own, so pointers handed out
    // earlier stay valid.
    return Clips().back().get();
}

void AudioClip::SetLength(std::string_view name, float seconds) {
    // Creates the clip if needed, so the FindClip below cannot return null; a refused length still
    // leaves the clip registered with its default.
    Get(name);
    // Written as a negation so that NaN is refused too. A zero length would turn the fmod in
    // AudioStep into NaN.
    if (!(seconds > 0.0f)) {
        Log::Warning("AUDIO: length %g for clip '%.*s' ignored; it must be positive",
                     static_cast<double>(seconds), static_cast<int>(name.size()), name.data());
        return;
    }
    FindClip(name)->length = seconds;
}

std::vector<const AudioClip*> AudioClip::All() {
    std::vector<const AudioClip*> out;
    for (const auto& c : Clips())
        out.push_back(c.get());
    return out;
}

// --- Log and sink ------------------------------------------------------------------------------

const std::deque<AudioPlay>& AudioLog::Entries() {
    return LogEntries();
}

void AudioLog::Record(AudioPlay play) {
    auto& entries = LogEntries();
    // Dropping the oldest first keeps the size at kCapacity, so Count sees only plays still held.
    if (entries.size() >= kCapacity) entries.pop_front();
    entries.push_back(std::move(play));
}

void AudioLog::Clear() {
    LogEntries().clear();
}

int AudioLog::Count(std::string_view clip) {
    int n = 0;
    for (const auto& e : LogEntries())
        if (e.clip == clip) ++n;
    return n;
}

void Audio::SetSink(AudioSink* sink) {
    // Sources already playing are not announced to the new sink; it hears of a voice's start only
    // at the next Play.
    g_sink = sink;
}

AudioSink* Audio::Sink() {
    return g_sink;
}

// --- Source ------------------------------------------------------------------------------------

AudioSource::AudioSource() : AudioSource(AudioSourceDef{}) {}

AudioSource::AudioSource(const AudioSourceDef& def)
    : clip(def.clip),
      volume(def.volume),
      loop(def.loop),
      playOnAwake(def.playOnAwake),
      mute(def.mute) {
    Engine::Get().GetSystem<AudioSystem>().Register(this);
}

AudioSource::~AudioSource() {
    // The source's address is the voice key, so the voice must end before that address can be
    // reused.
    if (playing_ && g_sink) g_sink->StopVoice(this);
    if (auto* system = Engine::Get().FindSystem<AudioSystem>()) system->Unregister(this);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Debug("AUDIO: Play on '%s' has no clip", gameObject ? gameObject->name.c_str() : "?");
        return;
    }
    if (!IsEnabled() || (gameObject && !gameObject->ActiveInHierarchy())) {
        Log::Debug("AUDIO: Play of '%s' on switched-off '%s' ignored", clip->name.c_str(),
                   gameObject->name.c_str());
        return;
    }
    // Playing again while already playing or paused restarts from zero.
    playing_ = true;
    paused_ = false;
    elapsed_ = 0.0;
    // Remembered so that AudioStep sends only later changes. A source muted at volume 0.8 starts
    // its voice at 0, and the first step after unmuting sends 0.8.
    sentVolume_ = EffectiveVolume();
    AudioLog::Record(AudioPlay{Time::unscaledTime, clip->name, volume,
                               gameObject ? gameObject->Position() : Vector3(0.0f), this, false,
                               loop, mute});
    if (g_sink) g_sink->StartVoice(this, *clip, sentVolume_, loop);
}

void AudioSource::Stop() {
    // A paused source still has playing_ set, so it is stopped as well; a second Stop does not
    // reach the sink.
    if (!playing_) return;
    playing_ = false;
    paused_ = false;
    elapsed_ = 0.0;
    if (g_sink) g_sink->StopVoice(this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (g_sink) g_sink->SetVoicePaused(this, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    if (g_sink) g_sink->SetVoicePaused(this, false);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Debug("AUDIO: PlayOneShot on '%s' without a clip",
                   gameObject ? gameObject->name.c_str() : "?");
        return;
    }
    // Fixed at the moment of the call: volume 0.5 with scale 0.5 gives 0.25, and later volume
    // changes do not touch it.
    const float v = volume * volumeScale;
    AudioLog::Record(AudioPlay{Time::unscaledTime, oneShot->name, v,
                               gameObject ? gameObject->Position() : Vector3(0.0f), this, true,
                               false, mute});
    // A muted one-shot is logged but never sent, so unmuting cannot bring it back, unlike a voice
    // started by Play.
    if (g_sink && !mute) g_sink->PlayOneShot(*oneShot, v);
}

void AudioSource::PlayClipAtPoint(const AudioClip* clip, Vector3 position, float volume) {
    if (!clip) {
        Log::Debug("AUDIO: PlayClipAtPoint without a clip");
        return;
    }
    // The position goes into the log only; the sink gets just the clip and volume.
    AudioLog::Record(
        AudioPlay{Time::unscaledTime, clip->name, volume, position, nullptr, true, false, false});
    if (g_sink) g_sink->PlayOneShot(*clip, volume);
}

// Applies at every activation, so switching the source off and on starts the clip again.
void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::AudioStep(float unscaledDelta) {
    // While paused, volume and mute changes wait as well; the first step after UnPause sends them.
    if (!playing_ || paused_) return;
    elapsed_ += static_cast<double>(unscaledDelta);
    if (clip && elapsed_ >= static_cast<double>(clip->length)) {
        if (loop) {
            // The remainder keeps the loop in time even when a step spans several rounds: with a
            // length of 1 s, an elapsed 2.5 becomes 0.5.
            elapsed_ = std::fmod(elapsed_, static_cast<double>(clip->length));
        } else {
            Stop();
            return;
        }
    }
    const float v = EffectiveVolume();
    if (v != sentVolume_) {
        sentVolume_ = v;
        if (g_sink) g_sink->SetVoiceVolume(this, v);
    }
}

// --- System ------------------------------------------------------------------------------------

void AudioSystem::PlatformUpdate() {
    const float dt = Time::unscaledDeltaTime;
    // Index walk: stopping a source never changes the list.
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->AudioStep(dt);
}

void AudioSystem::Register(AudioSource* s) {
    sources_.push_back(s);
}

// The list holds plain pointers, so the destructor must reach this before the next update walks
// it.
void AudioSystem::Unregister(AudioSource* s) {
    std::erase(sources_, s);
}

}  // namespace tb
