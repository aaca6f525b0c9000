#pragma once
// The window build's sound: plays the synthesised clips through SDL's audio device and the
// game's own mixer. Without a sound device it stays silent and says so once.
#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/backend/ChannelMixer.h"
#include "platform/backend/WaitingVoices.h"

namespace tb::backend {

class SoundOutput : public AudioSink {
  public:
    SoundOutput() = default;
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Sets the clip lengths, so that game timing does not depend on a device, and from now on
    // keeps the voices asked to start until Open has made their clips.
    void Expect();
    // Opens the device and starts synthesising every clip on a worker thread; false (after one
    // log line, the waiting voices dropped) when there is no device. The window opens it after
    // its first frame is shown: finding and opening a device takes milliseconds.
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
    static constexpr int kChannels = ChannelMixer::kChannels;
    static constexpr int kRate = 44100;
    static constexpr int kDeviceChannels = 2;  // SDL converts where the device differs
    struct Sound {
        std::string name;
        std::vector<int16_t> samples;  // interleaved, kDeviceChannels a frame
    };
    // Holds the device's thread out of the mixer while the channels change.
    class Locked {
      public:
        explicit Locked(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device); }
        ~Locked() { SDL_UnlockAudioDevice(device_); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

      private:
        SDL_AudioDeviceID device_;
    };

    static void Fill(void* self, Uint8* stream, int bytes);  // on the device's thread
    void Synthesize();
    const Sound* Find(const AudioClip& clip) const;
    int ChannelOf(const void* voice) const;
    // Starts a sound on a free channel (or the oldest one-shot's); -1 when none.
    int Start(const Sound& sound, float volume, bool loop, const void* voice);

    bool expecting_ = false;  // between Expect and Close: voices are kept or played
    bool open_ = false;       // the device
    SDL_AudioDeviceID device_ = 0;
    ChannelMixer mixer_;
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
