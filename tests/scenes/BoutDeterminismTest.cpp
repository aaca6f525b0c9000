// The regression net: a seeded autoplay bout must replay to the same state, frame for frame.
// If a change alters the game on purpose, update kGoldenHash and say why in the commit.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/AutoplayBot.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "scenes/BoutStateHash.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

class BoutDeterminismTest : public SceneFixture {
  protected:
    // Plays `seconds` of a seeded bout and hashes the fighters once per game second.
    uint64_t PlaySeededBout(uint64_t seed, float seconds) {
        Random::InitState(seed);
        LoadDirectBout();
        AutoplayBot bot(true);
        BoutStateHash h;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int frame = 1; frame <= frames; ++frame) {
            bot.BeforeFrame();
            Frames(1);
            if (frame % 60 == 0) h.MixFighters();
        }
        return h.Value();
    }
};

TEST_F(BoutDeterminismTest, SeededBoutReplaysToTheSameStateHash) {
    const uint64_t first = PlaySeededBout(42, 45.0f);
    Engine::Get().Reset();
    SettingsStore::Get().OpenInMemory();
    const uint64_t second = PlaySeededBout(42, 45.0f);
    EXPECT_EQ(first, second) << "the same seed played differently";
    // Combos for both sides, the round-end staging and short taunts change the bout; so do the
    // props in the ring (furniture and hammer attacks, the bot's walks to them) and the partner
    // drawn at every scene load from the shared random source; the bot draws from a stream of its
    // own, and plays with a thumb's reaction, misjudged reach and breathers between exchanges.
    constexpr uint64_t kGoldenHash = 0xe4ab3024453e3898ull;
    EXPECT_EQ(first, kGoldenHash) << "state hash changed: 0x" << std::hex << first;
}

}  // namespace
}  // namespace tb::test
