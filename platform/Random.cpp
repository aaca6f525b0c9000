#include "platform/Random.h"

namespace tb {

namespace {
RandomStream game(0);
uint64_t lastSeed = 0;
}  // namespace

void RandomStream::Seed(uint64_t seed) {
    // Mixed, not scaled: a state of seed * step would make seed n + 1 replay seed n one draw
    // late, and two runs of neighbouring seeds fall into step after a few bouts.
    uint64_t z = seed + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = z ^ (z >> 31);
}

// splitmix64: tiny, fast and the same on every platform.
uint64_t RandomStream::NextBits() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextBits() % span));
}

float RandomStream::Value() {
    return static_cast<float>(NextBits() >> 40) / static_cast<float>(1 << 24);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Random::InitState(uint64_t seed) {
    lastSeed = seed;
    game.Seed(seed);
}
uint64_t Random::Seed() {
    return lastSeed;
}
uint64_t Random::NextBits() {
    return game.NextBits();
}
uint64_t Random::State() {
    return game.State();
}
void Random::SetState(uint64_t state) {
    game.SetState(state);
}
int Random::Range(int minInclusive, int maxExclusive) {
    return game.Range(minInclusive, maxExclusive);
}
float Random::Value() {
    return game.Value();
}
float Random::Range(float minInclusive, float maxInclusive) {
    return game.Range(minInclusive, maxInclusive);
}

}  // namespace tb
