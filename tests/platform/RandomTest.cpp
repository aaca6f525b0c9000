// The seeded random source: neighbouring seeds must give unrelated runs.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace tb::test {
namespace {

// Reseeds the shared generator and returns its next n draws, so each call starts a run of its own
// whatever was drawn before.
std::vector<uint64_t> Draws(uint64_t seed, int n) {
    Random::InitState(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::NextBits());
    return out;
}

TEST(RandomTest, NeighbouringSeedsDoNotReplayEachOtherShifted) {
    for (uint64_t seed : {1ull, 2ull, 41ull}) {
        const std::vector<uint64_t> a = Draws(seed, 64);
        const std::vector<uint64_t> b = Draws(seed + 1, 64);
        // Compares 32 draws of the next seed with windows starting 1 to 8 draws into this one. The
        // last window ends at index 40, well inside the 64 drawn.
        for (int shift = 0; shift < 8; ++shift)
            EXPECT_NE(std::vector<uint64_t>(a.begin() + shift + 1, a.begin() + shift + 33),
                      std::vector<uint64_t>(b.begin(), b.begin() + 32))
                << "seed " << seed + 1 << " replays seed " << seed << " " << shift + 1 << " late";
    }
}

TEST(RandomTest, ASeedReplaysTheSameDraws) {
    EXPECT_EQ(Draws(7, 16), Draws(7, 16));
}

}  // namespace
}  // namespace tb::test
