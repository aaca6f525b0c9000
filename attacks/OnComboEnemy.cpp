/*
 * Turns a combo victim's hit animation into one blow of damage and one effect. Update looks for a
 * hit state on the model's animator and calls OnAnimationStart once its frame measure reaches the
 * threshold. isStateGet then blocks repeats until the clip's OnComboComplete event arms it again.
 * The damage goes to the fighter in the level's roster, not to this combo model, and the taunt and
 * locate events pass to the combo director.
 */
#include "attacks/OnComboEnemy.h"

#include <cmath>

#include "attacks/ComboManager.h"
#include "bout/AnimationNames.h"
#include "bout/HitReaction.h"
#include "bout/User_Stats.h"
#include "bout/VFXManager.h"
#include "platform/Animator.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

struct HitState {
    const char* name;
    int number;
    int threshold;  // frames
};
// The number picks the effect in OnAnimationStart; the threshold is compared with the clip's
// weighted frame count.
constexpr HitState kHitStates[] = {
    {anim::kHitJpbom, 1, 71}, {anim::kHitFlank, 2, 71}, {anim::kHitHoldLali, 3, 66}};

// Easy spares the player a little of a combo's damage.
constexpr float kEasyComboRelief = 3.0f;

HitReaction& HitsOf(const Ref<GameObject>& fighter) {
    HitReaction* hits = fighter->GetComponent<HitReaction>();
    if (!hits) throw MissingReference("COMBO: " + fighter->name + " has no HitReaction");
    return *hits;
}

}  // namespace

OnComboEnemy::OnComboEnemy() {
    OnAnimationEvent("OnComboComplete", [this](const AnimationEvent&) { OnComboComplete(); });
    OnAnimationEvent("Taunt", [this](const AnimationEvent&) { Taunt(); });
    OnAnimationEvent("PlayerLocate", [this](const AnimationEvent&) { PlayerLocate(); });
    OnAnimationEvent("soundEffects", [this](const AnimationEvent&) { soundEffects(); });
}

void OnComboEnemy::Start() {
    isStateGet = false;
}

void OnComboEnemy::Update() {
    const Animator* anim = GetComponent<Animator>();
    if (!anim) return;
    const AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    const HitState* hit = nullptr;
    for (const HitState& h : kHitStates)
        if (state.IsName(h.name)) {
            hit = &h;
            break;
        }
    if (!hit) return;
    const AnimatorClipInfo clip = anim->GetCurrentAnimatorClipInfo(0);
    // A clip of 2.5 s at 30 frames a second has 75 frames: at weight 1 that passes a threshold of
    // 71, at weight 0.9 it gives 67 and does not. Playback time is not part of the measure.
    const int n = static_cast<int>(std::trunc(clip.weight * (clip.length * clip.frameRate)));
    if (n >= hit->threshold && !isStateGet) {
        isStateGet = true;
        OnAnimationStart(hit->number);
    }
}

void OnComboEnemy::OnAnimationStart(int Number) {
    const LevelManager& roster = *LevelManager::level_Manager;
    const float power = HealthManagerAccordingLevel::h_Instance->comboPowerLess;
    // The model showing the hit state is the victim, so the Player tag here selects the player's
    // fighter, the reverse of a hammer swing.
    const bool playerIsVictim = gameObject->CompareTag("Player");
    const Ref<GameObject> victim = playerIsVictim ? roster.PlayerFighter() : roster.EnemyFighter();
    // With a comboPowerLess of 10, the player takes 7 in mode 1 and 10 otherwise; the enemy takes
    // the full 10 in either case.
    const float damage =
        playerIsVictim && PlayerPrefs::GetInt("Mode") == 1 ? power - kEasyComboRelief : power;
    HitsOf(victim).TakeDamage(damage);
    if (Trace::IsOn()) {
        const User_Stats* stats = victim->GetComponent<User_Stats>();
        Trace::Line("blow")
            .Field("kind", "combo")
            .Field("attacker", playerIsVictim ? "Enemy" : "Player")
            .Field("damage", damage)
            .Field("victim_health", stats ? stats->Health : 0.0f);
    }

    const VFXManager& effects = *VFXManager::vfx_Instance;
    const Ref<GameObject>* effect = Number == 1   ? &effects.combo1_VFX
                                    : Number == 2 ? &effects.combo2_VFX
                                    : Number == 3 ? &effects.combo3_VFX
                                                  : nullptr;
    // A number outside 1 to 3 still deals damage above but shows no effect.
    if (!effect) return;
    const GameObject& point = *comboVFXPoint;
    VFXManager::PlayAt(*effect, point.Position(), point.Rotation());
}

void OnComboEnemy::OnComboComplete() {
    isStateGet = false;
    ComboManager::cm_Instance->onAnimationComplete();
}

void OnComboEnemy::Taunt() {
    ComboManager::cm_Instance->OnTauntCall();
}

void OnComboEnemy::PlayerLocate() {
    ComboManager::cm_Instance->LookAtTarget();
}

void OnComboEnemy::soundEffects() {}

}  // namespace tb
