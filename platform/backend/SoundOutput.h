#pragma once
// The window build's mixer: plays the synthesised clips through SDL_mixer. Without a sound
// device it stays silent and says so once.
#include <SDL_mixer.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/backend/WaitingVoices.h"

namespace tb::backend {

class SoundOutput : public AudioSink {
  public:
    SoundOutput() = default;
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the device and starts synthesising every clip on a worker thread; false (after one
    // log line) when there is no device. Clip lengths are set either way so game timing does
    // not depend on a device.
    bool Open();
    void Close();
    bool IsOpen() const { return open_; }
    // Runs once per frame: takes the clips over once the worker has made them, and starts the
    // voices that asked to play before that. One-shots asked for before then are skipped.
    void Pump();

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

    void Synthesize(int rate, Uint16 format, int channels);
    Mix_Chunk* Find(const AudioClip& clip);
    int ChannelOf(const void* voice) const;
    // Starts a chunk on a free channel (or the oldest one-shot's); -1 when none.
    int Start(Mix_Chunk* chunk, float volume, bool loop, const void* voice);

    bool open_ = false;
    // Clips: written only by the worker until ready_ is set, then handed to sounds_ by Pump on
    // the frame thread (which also joins the worker).
    std::thread worker_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> stop_{false};  // Close asks the worker to give up: quitting does not wait
    bool handedOver_ = false;
    std::vector<Sound> made_;
    std::vector<Sound> sounds_;
    WaitingVoices waiting_;
    const void* owner_[kChannels] = {};  // voice playing on each channel (nullptr: a one-shot)
};

}  // namespace tb::backend
