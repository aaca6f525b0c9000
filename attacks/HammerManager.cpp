/*
 * Runs a hammer attack from pick-up to cool-down through animation events and chained delayed
 * calls. The pick-up events swap the hammer on the ground for the one in the attacker's hand. Each
 * impact then follows a light or a heavy course, chosen by the combo director's hammerAttackCount,
 * while the effect events deal the damage separately. Both courses meet in OnHammerAttackHappend,
 * which clears the director's attack state. The director's hammerPerson names the attacker
 * throughout and must stay set until then.
 */
#include "attacks/HammerManager.h"

#include "attacks/ComboManager.h"
#include "bout/HitReaction.h"
#include "bout/VFXManager.h"
#include "platform/Animator.h"
#include "platform/Particles.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

HitReaction& HitsOf(const Ref<GameObject>& fighter) {
    HitReaction* hits = fighter->GetComponent<HitReaction>();
    if (!hits) throw MissingReference("HAMMER: " + fighter->name + " has no HitReaction");
    return *hits;
}

HammerManager& HammerOf(const Ref<GameObject>& model) {
    HammerManager* hammer = model->GetComponent<HammerManager>();
    if (!hammer) throw MissingReference("HAMMER: " + model->name + " has no HammerManager");
    return *hammer;
}

// The victim's fighting model: found by the tag of the model that swings.
Ref<GameObject> VictimOfSwinger(const GameObject& swinger) {
    // Damage goes to the roster's fighter, not to a combo model; any tag other than Player counts
    // as the enemy swinging.
    const LevelManager& roster = *LevelManager::level_Manager;
    return swinger.CompareTag("Player") ? roster.EnemyFighter() : roster.PlayerFighter();
}

}  // namespace

HammerManager::HammerManager() {
    // Handlers are found by these strings, so renaming one means renaming the event in the clips
    // too.
    OnAnimationEvent("HammerPicking", [this](const AnimationEvent&) { HammerPicking(); });
    OnAnimationEvent("HammerPicked", [this](const AnimationEvent&) { HammerPicked(); });
    OnAnimationEvent("ReactionOnHammerHit",
                     [this](const AnimationEvent&) { ReactionOnHammerHit(); });
    OnAnimationEvent("SmallHitVFX", [this](const AnimationEvent&) { SmallHitVFX(); });
    OnAnimationEvent("LargeHitVFX", [this](const AnimationEvent&) { LargeHitVFX(); });
}

void HammerManager::Start() {
    isLowerReaction = false;
    hammer->SetActive(false);
}

void HammerManager::HammerPicking() {
    ComboManager& combos = *ComboManager::cm_Instance;
    combos.hammerOnGround->SetActive(false);
    // The hammer shown belongs to the attacker's combo model, looked up through hammerPerson,
    // which need not be the model this component sits on.
    HammerOf(combos.AttackerCombo(combos.hammerPerson)).hammer->SetActive(true);
}

void HammerManager::HammerPicked() {
    ComboManager& combos = *ComboManager::cm_Instance;
    combos.ishammerPicked = true;
    combos.FaceEachOther();
}

void HammerManager::ReactionOnHammerHit() {
    ComboManager& combos = *ComboManager::cm_Instance;
    // Count 1 is the light course: from the first blow, collapse at 3.44 s, attack end at 9.44 s,
    // regain at 13.44 s. Count 2 ends at 5 s and regains at 9 s. With any other count only the
    // button timer below starts.
    if (combos.hammerAttackCount == 1) {
        ComboManager::ControllerOf(combos.VictimCombo(combos.hammerPerson))
            .SetInteger("HammerReaction", 1);
        Invoke("IdleStateAfterReaction", 0.1f, [this] { IdleStateAfterReaction(); });
        // Several small blows land; the victim goes down once.
        if (!isLowerReaction) {
            // Stays set until the attack ends; without it each later blow would schedule the
            // collapse again, and with it the attack's end.
            isLowerReaction = true;
            Invoke("GettingDownOnHammer", 3.44f, [this] { GettingDownOnHammer(); });
        }
    } else if (combos.hammerAttackCount == 2) {
        ComboManager::ControllerOf(combos.VictimCombo(combos.hammerPerson))
            .SetInteger("HammerReaction", 2);
        Invoke("WaitForHeavyAttack", 2.0f, [this] { WaitForHeavyAttack(); });
    }
    // From a first blow this fires before either course ends, and the end sets the flag back to
    // false.
    Invoke("WaitForHammerButtonTrue", 4.0f, [this] { WaitForHammerButtonTrue(); });
}

void HammerManager::IdleStateAfterReaction() {
    ComboManager& combos = *ComboManager::cm_Instance;
    // hammerPerson is empty once the attack has ended, so a call that fires after that leaves the
    // animators alone.
    if (combos.hammerPerson != "Player" && combos.hammerPerson != "Enemy") return;
    ComboManager::ControllerOf(combos.VictimCombo(combos.hammerPerson))
        .SetInteger("HammerReaction", 0);
    ComboManager::ControllerOf(combos.cameraPivot).SetInteger("Zoom", 1);
}

void HammerManager::GettingDownOnHammer() {
    ComboManager& combos = *ComboManager::cm_Instance;
    ComboManager::ControllerOf(combos.VictimCombo(combos.hammerPerson))
        .SetBool("LowReactionDown", true);
    Invoke("OnHammerAttackHappend", 6.0f, [this] { OnHammerAttackHappend(); });
}

void HammerManager::WaitForHeavyAttack() {
    ComboManager& combos = *ComboManager::cm_Instance;
    ComboManager::ControllerOf(combos.AttackerCombo(combos.hammerPerson))
        .SetBool("hammerPick", false);
    Invoke("OnHammerAttackHappend", 3.0f, [this] { OnHammerAttackHappend(); });
    // The light course resets the reaction 0.1 s after a blow; here the reset comes about 2.1 s
    // after the impact, so reaction 2 holds longer.
    Invoke("IdleStateAfterReaction", 0.1f, [this] { IdleStateAfterReaction(); });
}

void HammerManager::WaitForHammerButtonTrue() {
    ComboManager::cm_Instance->hammerButtonClick = true;
}

void HammerManager::SmallHitVFX() {
    const VFXManager& effects = *VFXManager::vfx_Instance;
    const GameObject& at = *vfxPoint;
    VFXManager::PlayAt(effects.combo3_VFX, at.Position(), at.Rotation());
    ComboManager::cm_Instance->PainByHammer();
    HitsOf(VictimOfSwinger(*gameObject)).TakeDamage(kSmallBlowDamage);
}

void HammerManager::LargeHitVFX() {
    const VFXManager& effects = *VFXManager::vfx_Instance;
    const GameObject& at = *vfxPoint;
    VFXManager::PlayAt(effects.kick_VFX, at.Position(), at.Rotation());
    // The heavy blow bursts twice.
    if (auto* particles = effects.kick_VFX->GetComponent<ParticleSystem>()) particles->Play();
    ComboManager::cm_Instance->PainByHammer();
    HitsOf(VictimOfSwinger(*gameObject))
        .TakeDamage(HealthManagerAccordingLevel::h_Instance->hammerPowerLess);
}

void HammerManager::OnHammerAttackHappend() {
    ComboManager& combos = *ComboManager::cm_Instance;
    combos.SwapToFightingModels();
    combos.NoteSequenceEnd(SequenceKind::Hammer, combos.hammerPerson);
    HammerOf(combos.AttackerCombo(combos.hammerPerson)).hammer->SetActive(false);
    if (combos.hammerPerson == "Player") combos.hammerOnGround->SetActive(false);
    combos.hammerButtonClick = combos.isEnemyAttacking = false;
    combos.hammerButtonClickByPlayer = combos.isHammerAttackHappend = false;
    // Cleared after the sequence note, the attacker lookup and the player check, because they all
    // read it.
    combos.hammerPerson.clear();
    isLowerReaction = false;
    Invoke("DelayForHammerRegain", 4.0f, [this] { DelayForHammerRegain(); });
}

void HammerManager::DelayForHammerRegain() {
    ComboManager::cm_Instance->hammerAttackHappening = false;
}

}  // namespace tb
