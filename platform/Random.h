#pragma once
// The one seeded random source behind every uniform draw in the game, and independent
// streams of the same generator for whoever must not draw from it (the autoplay bot: a replay
// of its bout runs without it).
#include <cstdint>

namespace tb {

class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextBits();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();
    uint64_t State() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }

  private:
    uint64_t state_ = 0;
};

struct Random {
    static void InitState(uint64_t seed);
    // The seed of the last InitState.
    static uint64_t Seed();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is
    // empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();
    static uint64_t NextBits();
    // Where the sequence stands: a bout watched back starts from the draws its first frame saw.
    static uint64_t State();
    static void SetState(uint64_t state);
};

}  // namespace tb
