#pragma once
// The game's sounds, synthesised in code at start-up: hits, swings, the bell, the crowd,
// pain and effort voices, interface blips and two music loops.
#include <span>
#include <string_view>
#include <vector>

namespace tb::backend {

struct SynthClipInfo {
    const char* name;
    float seconds;
    bool loop;  // written to loop without a seam
};

// Every clip this module makes, with its length.
std::span<const SynthClipInfo> SynthesizedClips();

// Mono samples in -1..1 at `sampleRate`; empty for a name this module does not make.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace tb::backend
