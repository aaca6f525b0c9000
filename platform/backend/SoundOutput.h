#pragma once
// The window build's mixer: plays the synthesised clips through SDL_mixer. Without a sound
// device it stays silent and says so once.
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/Audio.h"

namespace tb::backend {

class SoundOutput : public AudioSink {
  public:
    SoundOutput() = default;
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the device and synthesises every clip; false (after one log line) when there is
    // no device. Clip lengths are set either way so game timing does not depend on a device.
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void StartVoice(const void* voice, const AudioClip& clip, float volume, bool loop) override;
    void StopVoice(const void* voice) override;
    void SetVoiceVolume(const void* voice, float volume) override;
    void SetVoicePaused(const void* voice, bool paused) override;

  private:
    static constexpr int kChannels = 32;
    struct Sound {
        std::string name;
        std::vector<Uint8> data;  // in the device's format
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* Find(const AudioClip& clip);
    int ChannelOf(const void* voice) const;
    // Starts a chunk on a free channel (or the oldest one-shot's); -1 when none.
    int Start(Mix_Chunk* chunk, float volume, bool loop, const void* voice);

    bool open_ = false;
    std::vector<Sound> sounds_;
    const void* owner_[kChannels] = {};  // voice playing on each channel (nullptr: a one-shot)
};

}  // namespace tb::backend
