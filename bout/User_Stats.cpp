/*
 * Turns control intents into animator parameters and moves the fighter. The physics step gathers
 * keyboard intents when SetInput is on, or else turns the fighter to its target, then settles
 * stamina and spacing. The frame step copies the intents to the animator and picks the drain rate
 * that the next physics step spends. Start has to run first, since both steps rely on what it
 * fetches.
 */
#include "bout/User_Stats.h"

#include "bout/AnimationNames.h"
#include "bout/ComboRecord.h"
#include "bout/HitReaction.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Backward and spacing steps move straight back at 1 unit per second in the own frame.
constexpr Vector3 kBack{0.0f, 0.0f, -1.0f};
constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};

// The bounds are exclusive, so a fighter at exactly 10 plays at 0.7 and one at 60 or more at 1.2.
float PlaybackSpeedFor(float stamina) {
    if (stamina < 10.0f) return 0.65f;
    if (stamina < 20.0f) return 0.7f;
    if (stamina < 40.0f) return 0.9f;
    if (stamina < 60.0f) return 1.0f;
    return 1.2f;
}

float LungeFactorFor(float stamina) {
    if (stamina < 40.0f) return 0.2f;
    if (stamina < 80.0f) return 0.4f;
    return 0.6f;
}

}  // namespace

void User_Stats::Start() {
    anim = GetComponent<Animator>();
    HIT_React = GetComponent<HitReaction>();
    RefreshTarget();
}

void User_Stats::RefreshTarget() {
    const LevelManager& roster = *LevelManager::level_Manager;
    Target = gameObject->CompareTag("Player") ? roster.EnemyFighter() : roster.PlayerFighter();
}

void User_Stats::Update() {
    Animator& a = *anim;
    stateInfo = a.GetCurrentAnimatorStateInfo(0);
    a.SetFloat(anim::kX, InvertedControl ? -Speed : Speed);
    a.SetFloat(anim::kY, InvertedControl ? -Dir : Dir);
    a.SetBool(anim::kDodge, stateInfo.IsName(anim::kLocomotion));
    a.SetBool(anim::kPunch, Punch);
    a.SetBool(anim::kKick, Kick);
    a.SetFloat(anim::kStyle, static_cast<float>(styleID));

    // Reads back the values written above; with both set, the kick wins because its test comes
    // second.
    if (a.GetBool(anim::kPunch)) actionID = 0;
    if (a.GetBool(anim::kKick)) {
        actionID = 1;
        staminaReductionValue = 35.0f;
    } else {
        const float damage = HIT_React->Damage;
        // Damage 2.5 drains 20 per second, and exactly 3 still drains 20.
        staminaReductionValue = damage > 3.0f ? 35.0f : damage > 2.0f ? 20.0f : 5.0f;
        // A kick keeps the high drain until the next punch is seen.
        if (actionID == 1) staminaReductionValue = 35.0f;
    }

    a.speed = PlaybackSpeedFor(Stamina);

    // Hard mode's opponent slowly recovers while it is fresh.
    if (Stamina >= 60.0f && Alive && Health < 70.0f && gameObject->CompareTag("Enemy") &&
        PlayerPrefs::GetInt("Mode") == 3)
        Health += 0.01f;
}

void User_Stats::FixedUpdate() {
    if (SetInput) {
        ReadKeyboard();
        BackwardStep();
        ForwardStep();
    } else {
        stateInfo = anim->GetCurrentAnimatorStateInfo(0);
        if (stateInfo.IsName(anim::kLocomotion)) TurnTowardTarget();
    }

    if (SetStamina) RunStaminaEconomy();

    if (gameObject->CompareTag("Enemy") &&
        Distance(gameObject->Position(), Target->Position()) < DistanceToStay)
        gameObject->Translate(kBack * Time::deltaTime, Space::Self);

    // Picks up a tag-team swap at once.
    RefreshTarget();
}

float User_Stats::SquaredDistanceToTarget() const {
    const Vector3 d = gameObject->Position() - Target->Position();
    return glm::dot(d, d);
}

void User_Stats::ReadKeyboard() {
    Speed = -Input::GetAxis("Vertical");
    Dir = Input::GetAxis("Horizontal");
    stateInfo = anim->GetCurrentAnimatorStateInfo(0);

    // Leaving early also keeps styleID, so this reader does not change the variation while an
    // attack plays.
    if (anim->GetFloat(anim::kAttacking) == 1.0f || Stamina <= 10.0f) {
        Punch = false;
        Kick = false;
        return;
    }
    Punch = Input::GetButtonDown("Punch") && !Block;
    if (Punch) styleID = Random::Range(0, 5);
    Kick = Input::GetButtonDown("Kick");
    if (Kick) styleID = Random::Range(0, 5);
}

void User_Stats::BackwardStep() {
    if (!gameObject->CompareTag("Enemy") && !gameObject->CompareTag("Player")) return;
    if (ComboRecord::record_Instance->forEnemyReaction) return;
    if (SquaredDistanceToTarget() < DistanceToStay * DistanceToStay)
        gameObject->Translate(kBack * Time::deltaTime, Space::Self);
}

// Lunges only during an attack and only from beyond DistanceToStay, each side held by its own flag
// in the combo record. At stamina 50 the speed is 0.4 units per second, so a 0.02 s step moves
// 0.008.
void User_Stats::ForwardStep() {
    bool held;
    if (gameObject->CompareTag("Enemy"))
        held = ComboRecord::record_Instance->forEnemyReaction;
    else if (gameObject->CompareTag("Player"))
        held = ComboRecord::record_Instance->forPlayerReaction;
    else
        return;
    if (held) return;
    if (SquaredDistanceToTarget() > DistanceToStay * DistanceToStay &&
        anim->GetFloat(anim::kAttacking) != 0.0f)
        gameObject->Translate(kForward * (Time::deltaTime * LungeFactorFor(Stamina)), Space::Self);
}

void User_Stats::TurnTowardTarget() {
    const Vector3 own = gameObject->Position();
    const Vector3 target = Target->Position();
    // Taking the fighter's own height keeps the aim level, so it turns without tilting.
    const Vector3 aim{target.x, own.y, target.z};
    const Quaternion desired = LookRotation(aim - own);
    // A 0.02 s step covers 3% of the remaining turn, so the motion eases out.
    gameObject->SetRotation(Slerp(gameObject->Rotation(), desired, Time::deltaTime * 1.5f));
}

// Recovery runs at five times the current rate: 5 gives 25 per second, and 35 after a kick gives
// 175. The limits are tested before the change, so one step can leave Stamina slightly below 0 or
// above Health.
void User_Stats::RunStaminaEconomy() {
    if (anim->GetFloat(anim::kAttacking) != 0.0f) {
        if (Stamina >= 0.0f) Stamina -= Time::deltaTime * staminaReductionValue;
    } else if (Stamina <= Health) {
        Stamina += Time::deltaTime * staminaReductionValue * 5.0f;
    }
}

}  // namespace tb
