#pragma once
// Voices asked to start before their clip is made (the clips are synthesised while the first
// frames run, in the window build on a worker, in the browser a few each frame): each is kept
// with its volume and pause until its clip is there, and a voice stopped meanwhile never starts.
// One-shots are not kept: a late blip would be out of place.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace tb::backend {

class WaitingVoices {
  public:
    // Replaces what `voice` waited for before.
    void Add(const void* voice, std::string_view clip, float volume, bool loop);
    void Remove(const void* voice);
    void SetVolume(const void* voice, float volume);
    void SetPaused(const void* voice, bool paused);
    void Clear() { voices_.clear(); }
    bool Empty() const { return voices_.empty(); }

    // Starts the voices waiting for `clip` (every one, for an empty name) through `sink`, paused
    // where they were paused, and forgets them.
    void Start(AudioSink& sink, std::string_view clip = {});

  private:
    struct Voice {
        const void* voice;
        std::string clip;
        float volume;
        bool loop;
        bool paused;
    };
    std::vector<Voice> voices_;
};

}  // namespace tb::backend
