#pragma once
// The one seeded random source behind every uniform draw in the game.
#include <cstdint>

namespace tb {

struct Random {
    static void InitState(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static uint64_t NextBits();
};

}  // namespace tb
