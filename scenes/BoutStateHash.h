#pragma once
// A fingerprint of the running bout: both fighters' places on the floor, bars and life,
// quantised so that it pins behaviour rather than the last bit of a float. A seeded run and
// its replay must agree on it frame for frame.
#include <cstdint>

namespace tb {

class BoutStateHash {
  public:
    // Mixes one number in (FNV-1a over its eight bytes).
    void Mix(int64_t value);
    // Mixes in the player's and the opponent's fighter; nothing when no bout is loaded.
    void MixFighters();
    uint64_t Value() const { return hash_; }

  private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace tb
