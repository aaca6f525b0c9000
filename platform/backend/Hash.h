#pragma once
// Integer hashing for looks made in code (textures, particle bursts): the same input gives the
// same picture on every run and machine, without touching the game's random source.
#include <cstdint>

namespace tb::backend {

// Mixes the bits of x thoroughly (a 32-bit finaliser).
constexpr uint32_t MixBits(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Maps a hash to 0..1.
constexpr float UnitFromBits(uint32_t x) {
    return static_cast<float>(x & 0xFFFFFFU) / static_cast<float>(0xFFFFFFU);
}

}  // namespace tb::backend
