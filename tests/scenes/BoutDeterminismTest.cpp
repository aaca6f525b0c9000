// The regression net: a seeded autoplay bout must replay to the same state, frame for frame.
// If a change alters the game on purpose, update kGoldenHash and say why in the commit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "app/AutoplayBot.h"
#include "bout/User_Stats.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"
#include "state/LevelManager.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class BoutDeterminismTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Services::UseRecordingFakes();
        RegisterScenes();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Services::UseDesktop();
    }

    static void Mix(uint64_t& h, int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFFu;
            h *= 0x100000001B3ull;
        }
    }
    // Quantised so that the hash pins behaviour, not the last bit of a float.
    static int64_t Q(float v) { return static_cast<int64_t>(std::lround(v * 1000.0f)); }

    static void MixFighter(uint64_t& h, const Ref<GameObject>& fighter) {
        const Vector3 p = fighter->Position();
        Mix(h, Q(p.x));
        Mix(h, Q(p.z));
        const auto* stats = fighter->GetComponent<User_Stats>();
        Mix(h, Q(stats->Health));
        Mix(h, Q(stats->Stamina));
        Mix(h, stats->Alive ? 1 : 0);
    }

    // Plays `seconds` of a seeded bout and hashes the fighters once per game second.
    uint64_t PlaySeededBout(uint64_t seed, float seconds) {
        Random::InitState(seed);
        PrepareDirectBoutStart();
        Engine::Get().LoadSceneImmediate("GamePlay");
        AutoplayBot bot(true);
        uint64_t h = 0xCBF29CE484222325ull;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int frame = 1; frame <= frames; ++frame) {
            bot.BeforeFrame();
            Frames(1);
            if (frame % 60 != 0 || !LevelManager::level_Manager) continue;
            MixFighter(h, LevelManager::level_Manager->PlayerFighter());
            MixFighter(h, LevelManager::level_Manager->EnemyFighter());
        }
        return h;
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
    // drawn at every scene load from the shared random source.
    constexpr uint64_t kGoldenHash = 0x92ae7a0666acdceaull;
    EXPECT_EQ(first, kGoldenHash) << "state hash changed: 0x" << std::hex << first;
}

}  // namespace
}  // namespace tb::test
