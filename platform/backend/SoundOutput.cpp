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
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Converts mono float samples to the device's format.
bool Convert(const std::vector<float>& mono, int rate, Uint16 format, int channels,
             std::vector<Uint8>& out) {
    std::vector<Sint16> pcm(mono.size());
    for (size_t i = 0; i < mono.size(); ++i)
        pcm[i] = static_cast<Sint16>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32000.0f));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, format, static_cast<Uint8>(channels), rate) <
        0)
        return false;
    const size_t bytes = pcm.size() * sizeof(Sint16);
    out.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
    std::memcpy(out.data(), pcm.data(), bytes);
    cvt.len = static_cast<int>(bytes);
    cvt.buf = out.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    out.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    return true;
}

}  // namespace

SoundOutput::~SoundOutput() {
    Close();
}

bool SoundOutput::Open() {
    for (const SynthClipInfo& info : SynthesizedClips())
        AudioClip::SetLength(info.name, info.seconds);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        Log::Info("AUDIO: no sound device (%s); running silent", SDL_GetError());
        return false;
    }
    // Ask before opening: opening the default device on a machine without sound cards makes
    // some drivers print pages of errors.
    if (SDL_GetNumAudioDevices(0) == 0) {
        Log::Info("AUDIO: no sound device (driver %s lists none); running silent",
                  SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) < 0) {
        Log::Info("AUDIO: no sound device (%s); running silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_AllocateChannels(kChannels);
    // Synthesis takes a few hundred milliseconds: the first frames do not wait for it.
    ready_ = false;
    stop_ = false;
    handedOver_ = false;
    worker_ = std::thread([this, rate, format, channels] { Synthesize(rate, format, channels); });
    open_ = true;
    return true;
}

void SoundOutput::Synthesize(int rate, Uint16 format, int channels) {
    made_.reserve(SynthesizedClips().size());
    for (const SynthClipInfo& info : SynthesizedClips()) {
        if (stop_.load(std::memory_order_relaxed)) break;
        Sound s;
        s.name = info.name;
        if (!Convert(SynthesizeClip(info.name, rate), rate, format, channels, s.data)) {
            Log::Warning("AUDIO: cannot convert clip '%s' to the device format: %s", info.name,
                         SDL_GetError());
            continue;
        }
        made_.push_back(std::move(s));
    }
    ready_.store(true, std::memory_order_release);
}

void SoundOutput::Pump() {
    if (!open_ || handedOver_ || !ready_.load(std::memory_order_acquire)) return;
    worker_.join();
    handedOver_ = true;
    sounds_ = std::move(made_);
    // Chunks point into the vectors, so they are made once the list stops moving.
    for (Sound& s : sounds_)
        s.chunk = Mix_QuickLoad_RAW(s.data.data(), static_cast<Uint32>(s.data.size()));
    waiting_.Start(*this);
}

void SoundOutput::Close() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    made_.clear();
    waiting_.Clear();
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Sound& s : sounds_)
        if (s.chunk) Mix_FreeChunk(s.chunk);
    sounds_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

Mix_Chunk* SoundOutput::Find(const AudioClip& clip) {
    for (Sound& s : sounds_)
        if (s.name == clip.name) return s.chunk;
    return nullptr;
}

int SoundOutput::ChannelOf(const void* voice) const {
    if (voice == nullptr) return -1;
    for (int c = 0; c < kChannels; ++c)
        if (owner_[c] == voice) return c;
    return -1;
}

int SoundOutput::Start(Mix_Chunk* chunk, float volume, bool loop, const void* voice) {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        // Every channel busy: cut a one-shot rather than a looping voice.
        for (int c = 0; c < kChannels && channel < 0; ++c)
            if (owner_[c] == nullptr) channel = c;
        if (channel < 0) return -1;
        Mix_HaltChannel(channel);
    }
    Mix_Volume(channel, MixVolume(volume));
    channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;
    owner_[channel] = voice;
    return channel;
}

void SoundOutput::PlayOneShot(const AudioClip& clip, float volume) {
    if (!open_) return;
    if (Mix_Chunk* chunk = Find(clip)) Start(chunk, volume, false, nullptr);
}

void SoundOutput::StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) {
    if (!open_) return;
    StopVoice(voice);
    if (!handedOver_) {
        waiting_.Add(voice, clip.name, volume, loop);
        return;
    }
    if (Mix_Chunk* chunk = Find(clip)) Start(chunk, volume, loop, voice);
}

void SoundOutput::StopVoice(const void* voice) {
    if (!open_) return;
    waiting_.Remove(voice);
    const int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    owner_[c] = nullptr;
}

void SoundOutput::SetVoiceVolume(const void* voice, float volume) {
    if (!open_) return;
    waiting_.SetVolume(voice, volume);
    const int c = ChannelOf(voice);
    if (c >= 0) Mix_Volume(c, MixVolume(volume));
}

void SoundOutput::SetVoicePaused(const void* voice, bool paused) {
    if (!open_) return;
    waiting_.SetPaused(voice, paused);
    const int c = ChannelOf(voice);
    if (c < 0) return;
    if (paused)
        Mix_Pause(c);
    else
        Mix_Resume(c);
}

}  // namespace tb::backend
