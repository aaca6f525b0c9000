/*
 * Folds each fighter's floor position, health, stamina and life into one running hash, so the
 * order of the Mix calls is part of the result.
 */
#include "scenes/BoutStateHash.h"

#include <cmath>

#include "bout/User_Stats.h"
#include "platform/GameObject.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Rounds to thousandths: 1.2344 and 1.2341 both give 1234.
int64_t Quantised(float v) {
    return static_cast<int64_t>(std::lround(v * 1000.0f));
}

void MixFighter(BoutStateHash& h, const Ref<GameObject>& fighter) {
    const Vector3 p = fighter->Position();
    h.Mix(Quantised(p.x));
    h.Mix(Quantised(p.z));
    const auto* stats = fighter->GetComponent<User_Stats>();
    h.Mix(Quantised(stats->Health));
    h.Mix(Quantised(stats->Stamina));
    h.Mix(stats->Alive ? 1 : 0);
}

}  // namespace

void BoutStateHash::Mix(int64_t v) {
    for (int i = 0; i < 8; ++i) {
        // Shifting takes the lowest byte first, so the result does not depend on the machine's
        // byte order.
        hash_ ^= static_cast<uint64_t>(v >> (8 * i)) & 0xFFu;
        hash_ *= 0x100000001B3ull;
    }
}

void BoutStateHash::MixFighters() {
    if (!LevelManager::level_Manager) return;
    MixFighter(*this, LevelManager::level_Manager->PlayerFighter());
    MixFighter(*this, LevelManager::level_Manager->EnemyFighter());
}

}  // namespace tb
