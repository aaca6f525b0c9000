/*
 * Sums the playing channels into one buffer of 16-bit samples. Play binds samples to a channel and
 * rewinds it; each Mix call then continues from the position the last one left. A paused channel
 * keeps its position and still counts as playing, so FreeChannel passes over it.
 */
#include "platform/backend/ChannelMixer.h"

#include <algorithm>

namespace tb::backend {

int ChannelMixer::FreeChannel() const {
    for (int c = 0; c < kChannels; ++c)
        if (!channels_[c].playing) return c;
    return -1;
}

bool ChannelMixer::Playing(int channel) const {
    return channel >= 0 && channel < kChannels && channels_[channel].playing;
}

// Volume is left as it was, so a reused channel keeps its previous level until SetVolume is
// called.
void ChannelMixer::Play(int channel, std::span<const int16_t> samples, bool loop) {
    if (channel < 0 || channel >= kChannels) return;
    Channel& c = channels_[channel];
    c.samples = samples;
    c.position = 0;
    c.loop = loop;
    c.paused = false;
    // Empty samples leave the channel idle; otherwise a looping one would make Mix read past the
    // end.
    c.playing = !samples.empty();
}

void ChannelMixer::Halt(int channel) {
    if (channel >= 0 && channel < kChannels) channels_[channel].playing = false;
}

void ChannelMixer::HaltAll() {
    for (Channel& c : channels_)
        c.playing = false;
}

void ChannelMixer::SetVolume(int channel, int volume) {
    if (channel >= 0 && channel < kChannels)
        channels_[channel].volume = std::clamp(volume, 0, kMaxVolume);
}

void ChannelMixer::SetPaused(int channel, bool paused) {
    if (channel >= 0 && channel < kChannels) channels_[channel].paused = paused;
}

void ChannelMixer::Mix(std::span<int16_t> out) {
    std::fill(out.begin(), out.end(), int16_t{0});
    for (Channel& c : channels_) {
        if (!c.playing || c.paused) continue;
        for (size_t i = 0; i < out.size(); ++i) {
            if (c.position == c.samples.size()) {
                if (!c.loop) {
                    c.playing = false;
                    break;
                }
                // Rewinding inside the buffer lets a loop continue without a gap.
                c.position = 0;
            }
            const int sample = c.samples[c.position++] * c.volume / kMaxVolume;
            // Clamping follows each addition, so channel order matters: 30000 + 10000 saturates to
            // 32767, and a further -20000 gives 12767, not 20000.
            out[i] = static_cast<int16_t>(std::clamp(out[i] + sample, -32768, 32767));
        }
        // A one-shot whose last sample went out is done now, not at the next buffer.
        if (!c.loop && c.position == c.samples.size()) c.playing = false;
    }
}

}  // namespace tb::backend
