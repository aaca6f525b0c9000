/*
 * Turns play, stop and volume requests into changes on a mixer that SDL's audio thread reads. Open
 * starts the device and a worker thread that synthesises the clips; Pump, run each frame, joins
 * the worker, moves its clips to the playable list and starts the voices that waited. Until then
 * voices queue in waiting_ and one-shots are dropped. While the device runs, channel changes are
 * made under Locked. expecting_ gates the requests: Expect must come first, and Close, also run
 * when Open fails, turns them into no-ops.
 */
#include "platform/backend/SoundOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"
#include "platform/backend/SoundSynth.h"

namespace tb::backend {

namespace {

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * ChannelMixer::kMaxVolume));
}

}  // namespace

SoundOutput::~SoundOutput() {
    Close();
}

void SoundOutput::Expect() {
    for (const SynthClipInfo& info : SynthesizedClips())
        AudioClip::SetLength(info.name, info.seconds);
    expecting_ = true;
}

bool SoundOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Info("AUDIO: no sound device (%s); running silent", SDL_GetError());
        // Nothing was initialised, so there is no SDL_QuitSubSystem here. Close drops the waiting
        // voices and clears expecting_, after which requests return at once.
        Close();
        return false;
    }
    // Ask before opening: opening the default device on a machine without sound cards makes
    // some drivers print pages of errors.
    if (SDL_GetNumAudioDevices(0) == 0) {
        Log::Info("AUDIO: no sound device (driver %s lists none); running silent",
                  SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none");
        // Close returns before its own SDL_QuitSubSystem while open_ is false, so the successful
        // init above has to be undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Close();
        return false;
    }
    // The clips are made in this one format; SDL converts for a device that wants another.
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = 1024;
    want.callback = &SoundOutput::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Allowing no changes (the last 0) makes SDL convert, so Fill keeps receiving 16-bit stereo at
    // kRate whatever the device uses. The device starts paused, which leaves time to reset the
    // mixer.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Info("AUDIO: no sound device (%s); running silent", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Close();
        return false;
    }
    mixer_.HaltAll();
    SDL_PauseAudioDevice(device_, 0);
    // Synthesis takes a few hundred milliseconds: the first frames do not wait for it.
    ready_ = false;
    stop_ = false;
    handedOver_ = false;
    worker_ = std::thread([this] { Synthesize(); });
    open_ = true;
    return true;
}

// SDL holds the device lock during this callback, so it cannot overlap a Locked section. Both
// channels count as samples: a 4096-byte request is 2048 values, or 1024 stereo frames.
void SoundOutput::Fill(void* self, Uint8* stream, int bytes) {
    static_cast<SoundOutput*>(self)->mixer_.Mix(
        {reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t)});
}

void SoundOutput::Synthesize() {
    made_.reserve(SynthesizedClips().size());
    for (const SynthClipInfo& info : SynthesizedClips()) {
        // Tested between clips, so Close waits at most for the clip being made.
        if (stop_.load(std::memory_order_relaxed)) break;
        const std::vector<float> mono = SynthesizeClip(info.name, kRate);
        Sound s;
        s.name = info.name;
        s.samples.resize(mono.size() * kDeviceChannels);
        for (size_t i = 0; i < mono.size(); ++i) {
            // Clamping first keeps the cast in range: 1.0 becomes 32000, and so does 2.5.
            const auto v =
                static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32000.0f));
            std::fill_n(s.samples.begin() + static_cast<std::ptrdiff_t>(i * kDeviceChannels),
                        kDeviceChannels, v);
        }
        made_.push_back(std::move(s));
    }
    ready_.store(true, std::memory_order_release);
}

void SoundOutput::Pump() {
    if (!open_ || handedOver_ || !ready_.load(std::memory_order_acquire)) return;
    worker_.join();
    handedOver_ = true;
    {
        // The device's thread reads the channels, which point into this list from now on.
        const Locked lock(device_);
        sounds_ = std::move(made_);
    }
    // handedOver_ is already true, so a StartVoice call from here on reaches the mixer instead of
    // the waiting list.
    waiting_.Start(*this);
}

void SoundOutput::Close() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    made_.clear();
    waiting_.Clear();
    expecting_ = false;
    if (!open_) return;
    SDL_CloseAudioDevice(device_);  // its thread has stopped when this returns
    device_ = 0;
    mixer_.HaltAll();
    for (const void*& owner : owner_)
        owner = nullptr;
    // Emptied only after the device has closed and the channels are halted, because the channels
    // refer to these samples.
    sounds_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

const SoundOutput::Sound* SoundOutput::Find(const AudioClip& clip) const {
    for (const Sound& s : sounds_)
        if (s.name == clip.name) return &s;
    return nullptr;
}

// A sound that ends by itself leaves its owner_ entry until Start reuses the channel. Null marks a
// one-shot, so it must not match a voice.
int SoundOutput::ChannelOf(const void* voice) const {
    if (voice == nullptr) return -1;
    for (int c = 0; c < kChannels; ++c)
        if (owner_[c] == voice) return c;
    return -1;
}

int SoundOutput::Start(const Sound& sound, float volume, bool loop, const void* voice) {
    const Locked lock(device_);
    int channel = mixer_.FreeChannel();
    if (channel < 0) {
        // Every channel busy: cut a one-shot rather than a looping voice.
        for (int c = 0; c < kChannels && channel < 0; ++c)
            if (owner_[c] == nullptr) channel = c;
        if (channel < 0) return -1;
    }
    mixer_.SetVolume(channel, MixVolume(volume));
    mixer_.Play(channel, sound.samples, loop);
    owner_[channel] = voice;
    return channel;
}

void SoundOutput::PlayOneShot(const AudioClip& clip, float volume) {
    if (!expecting_) return;
    if (const Sound* sound = Find(clip)) Start(*sound, volume, false, nullptr);
}

void SoundOutput::StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) {
    if (!expecting_) return;
    // Stopping first keeps a voice to one channel or one waiting entry, even when it is restarted.
    StopVoice(voice);
    if (!handedOver_) {
        waiting_.Add(voice, clip.name, volume, loop);
        return;
    }
    if (const Sound* sound = Find(clip)) Start(*sound, volume, loop, voice);
}

void SoundOutput::StopVoice(const void* voice) {
    if (!expecting_) return;
    waiting_.Remove(voice);
    const int c = ChannelOf(voice);
    if (c < 0) return;
    const Locked lock(device_);
    mixer_.Halt(c);
    owner_[c] = nullptr;
}

void SoundOutput::SetVoiceVolume(const void* voice, float volume) {
    if (!expecting_) return;
    waiting_.SetVolume(voice, volume);
    const int c = ChannelOf(voice);
    if (c < 0) return;
    const Locked lock(device_);
    mixer_.SetVolume(c, MixVolume(volume));
}

void SoundOutput::SetVoicePaused(const void* voice, bool paused) {
    if (!expecting_) return;
    waiting_.SetPaused(voice, paused);
    const int c = ChannelOf(voice);
    if (c < 0) return;
    const Locked lock(device_);
    mixer_.SetPaused(c, paused);
}

}  // namespace tb::backend
