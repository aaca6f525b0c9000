#pragma once
// The window build's mixer: a fixed set of channels, each playing one clip of 16-bit samples in
// the sound device's layout, once or looping, at its own volume, summed into the device's
// buffer with clipping. Mix runs on the device's thread; every other call is made with the
// device locked (SoundOutput does). Needs no library: SDL's audio device feeds it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace tb::backend {

class ChannelMixer {
  public:
    static constexpr int kChannels = 32;
    static constexpr int kMaxVolume = 128;

    // The first channel with nothing to play (a paused one still has); -1 when all are busy.
    int FreeChannel() const;
    bool Playing(int channel) const;
    // Plays `samples` on `channel` from their start, unpaused; the caller keeps them alive until
    // the channel is halted or started again.
    void Play(int channel, std::span<const int16_t> samples, bool loop);
    void Halt(int channel);
    void HaltAll();
    void SetVolume(int channel, int volume);  // clamped to 0..kMaxVolume
    void SetPaused(int channel, bool paused);
    // Writes the sum of the playing channels, each scaled by volume / kMaxVolume and added with
    // 16-bit clipping, over `out`. A one-shot that ends frees its channel.
    void Mix(std::span<int16_t> out);

  private:
    struct Channel {
        std::span<const int16_t> samples;
        size_t position = 0;
        int volume = kMaxVolume;
        bool loop = false;
        bool paused = false;
        bool playing = false;
    };
    Channel channels_[kChannels];
};

}  // namespace tb::backend
