/*
 * Holds at most one entry per voice, edits its volume and pause in place while it waits, and on
 * Start moves the matching entries out and plays them through the sink.
 */
#include "platform/backend/WaitingVoices.h"

#include <algorithm>
#include <iterator>

namespace tb::backend {

// Adding a voice again moves it to the back and clears its pause.
void WaitingVoices::Add(const void* voice, std::string_view clip, float volume, bool loop) {
    Remove(voice);
    voices_.push_back(Voice{voice, std::string(clip), volume, loop, false});
}

void WaitingVoices::Remove(const void* voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.voice == voice; });
}

void WaitingVoices::SetVolume(const void* voice, float volume) {
    for (Voice& v : voices_)
        if (v.voice == voice) v.volume = volume;
}

void WaitingVoices::SetPaused(const void* voice, bool paused) {
    for (Voice& v : voices_)
        if (v.voice == voice) v.paused = paused;
}

void WaitingVoices::Start(AudioSink& sink, std::string_view clip) {
    // Taken out first: starting a voice through the sink may come back here (to Remove).
    const auto stays = [clip](const Voice& v) { return !clip.empty() && v.clip != clip; };
    // Stable, so voices start in the order they were added: clips a, b, a with a ready become b,
    // a, a, and due points at the first a.
    const auto due = std::stable_partition(voices_.begin(), voices_.end(), stays);
    std::vector<Voice> starting(std::make_move_iterator(due),
                                std::make_move_iterator(voices_.end()));
    voices_.erase(due, voices_.end());
    for (const Voice& v : starting) {
        sink.StartVoice(v.voice, AudioClip{v.clip}, v.volume, v.loop);
        // StartVoice takes no pause flag, so the pause follows the start.
        if (v.paused) sink.SetVoicePaused(v.voice, true);
    }
}

}  // namespace tb::backend
