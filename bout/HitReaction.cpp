/*
 * Resolves one fighter's blows against its target and settles its own knock-out. The attack clips
 * raise the events: SetDamage stores the strength of the blow, HitReact uses that figure to decide
 * between miss, block and hit, and InitiationOfParticle spends the hit mark HitReact left. Damage
 * goes to the target's own HitReaction, whose Update notices low health and schedules the delayed
 * knock-out calls. Both fighters work on one ComboRecord, so the first knock-out decides the bout.
 */
#include "bout/HitReaction.h"

#include <algorithm>

#include "bout/AnimationNames.h"
#include "bout/CameraRig.h"
#include "bout/ComboRecord.h"
#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "bout/VFXManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Trace.h"

namespace tb {

namespace {

// Knock-out timeline, in game seconds from the frame the health is first seen at 5 or below.
constexpr float kBellDelay = 7.0f;
constexpr float kPanelDelay = 7.7f;
// At scale 0.5 this takes 3.4 real seconds and ends 1.0 game second after the panel is due.
constexpr float kSlowMotionLength = 1.7f;

float SquaredDistance(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return glm::dot(d, d);
}

CameraRig& RigOf(const GameObject& userCam) {
    CameraRig* rig = userCam.GetComponent<CameraRig>();
    if (!rig) throw MissingReference("HitReaction: " + userCam.name + " has no CameraRig");
    return *rig;
}

HitReaction& HitsOf(const GameObject& fighter) {
    HitReaction* hits = fighter.GetComponent<HitReaction>();
    if (!hits) throw MissingReference("HitReaction: " + fighter.name + " has no HitReaction");
    return *hits;
}

}  // namespace

HitReaction::HitReaction() {
    OnAnimationEvent("SetDamage", [this](const AnimationEvent& e) { SetDamage(e.floatParameter); });
    OnAnimationEvent("HitReact", [this](const AnimationEvent& e) { HitReact(e.intParameter); });
    OnAnimationEvent("InitiationOfParticle",
                     [this](const AnimationEvent& e) { InitiationOfParticle(e.stringParameter); });
}

void HitReaction::Start() {
    U_S = GetComponent<User_Stats>();
    GameObject* settings = Engine::Get().FindWithTag("GameSettings");
    if (!settings) throw MissingReference("HitReaction: no object tagged GameSettings");
    Global_Script = settings->GetComponent<FKManage>();
    hitHappend = false;
    Invoke("Wait", 0.5f, [this] { Wait(); });
}

void HitReaction::Update() {
    // Runs before the target checks, so a fighter without a target can still be knocked out.
    HealthWatch();

    if (U_S->Target == nullptr) return;
    if (!U_S->Target->GetComponent<User_Stats>()) return;
    Animator* targetAnim = U_S->Target->GetComponent<Animator>();
    if (!targetAnim) throw MissingReference("HitReaction: target has no Animator");
    stateInfo = targetAnim->GetCurrentAnimatorStateInfo(0);
    // HitReact reads this later, so a blow is judged by the target's state at the last Update.
    AllowHit = !(stateInfo.IsName(anim::kGetUpSupine) || stateInfo.IsName(anim::kGetUpProne) ||
                 stateInfo.IsName(anim::kFall));
}

// Scales the clip's damage by the smaller of health and stamina over the larger, so it is their
// imbalance that weakens a blow: health 80 and stamina 40 give 0.5 and turn 10 into 5, while 20
// and 20 give the full 10. The Stamina member holds this ratio, not the fighter's stamina.
void HitReaction::SetDamage(float HitDamage) {
    const float h = U_S->Health;
    const float s = U_S->Stamina;
    const float hi = std::max(h, s);
    // Stamina can be driven below 0 by blocked blows; a negative ratio would make the blow
    // heal its target, so a spent fighter deals nothing (this also covers 0 / 0).
    Stamina = hi > 0.0f ? std::max(0.0f, std::min(h, s) / hi) : 0.0f;
    Damage = Stamina * HitDamage;
}

void HitReaction::HitReact(int HitID) {
    User_Stats& own = *U_S;
    if (own.Block) return;
    if (own.Target == nullptr) return;
    GameObject& target = *own.Target;
    User_Stats* victim = target.GetComponent<User_Stats>();
    // Comparing squares avoids a square root: the default reach of 0.5 becomes 0.25, and a target
    // at exactly that distance is missed. The victim may still be null here, which TraceBlow
    // accepts.
    if (SquaredDistance(gameObject->Position(), target.Position()) >=
        DistanceToReact * DistanceToReact) {
        TraceBlow("missed", victim);
        return;
    }
    Animator* victimAnim = target.GetComponent<Animator>();
    if (!victim || !victimAnim || !AllowHit || !victim->Alive) {
        TraceBlow("missed", victim);
        return;
    }

    // A block turns damage into stamina loss: a blow of 4 costs the blocker 12 stamina and no
    // health. The early return also skips the reaction, the camera shake and the score.
    if (victim->Block) {
        PlayRandom(BlockSFXlow, 1.0f);
        if (!Online) {
            HitsOf(target).TakeStamina(Damage);
        }
        TraceBlow("blocked", victim);
        return;
    }

    // A target in the middle of its own attack takes the damage without a reaction.
    if (victimAnim->GetFloat(anim::kAttacking) == 0.0f) {
        victimAnim->SetFloat(anim::kHitID, static_cast<float>(HitID));
        victimAnim->SetTrigger(anim::kHit);
    }

    if (Online) {
        // Online, no health is taken here and the cleared mark keeps InitiationOfParticle from
        // playing an effect, yet the sounds, shake and score below still run.
        hitHappend = false;
    } else {
        hitHappend = true;
        ComboRecord& combos = *ComboRecord::record_Instance;
        if (gameObject->CompareTag("Enemy")) {
            combos.enemyComboCounter += 1;
            combos.forEnemyReaction = true;
            combos.tauntOfPlayer = true;
            Invoke("DelayForWhileEnemy", 1.5f, [this] { DelayForWhileEnemy(); });
        } else if (gameObject->CompareTag("Player")) {
            combos.forPlayerReaction = true;
            combos.tauntOfEnemy = true;
            combos.forEnemyReaction = true;
            // The first call clears only forPlayerReaction, the second clears both flags, so
            // forEnemyReaction is held 0.5 seconds longer.
            if (mobileController->ActiveInHierarchy()) {
                Invoke("DelayForWhile", 1.5f, [this] { DelayForWhile(); });
                Invoke("DelayForWhilePlayer", 2.0f, [this] { DelayForWhilePlayer(); });
            }
        }
        HitsOf(target).TakeDamage(Damage);
        TraceBlow("landed", victim);
    }

    if (Damage > 5.0f) {
        AudioSource::PlayClipAtPoint(HardHitBoom, gameObject->Position(), 1.0f);
        PlayRandom(HitSFXlow, 1.0f);
        RigOf(*own.UserCam).ShakeCamera(0.03f, 0.7f);
    } else {
        RigOf(*own.UserCam).ShakeCamera(0.02f, 0.6f);
        PlayRandom(HitSFXlow, 0.7f);
    }

    FKManage& director = *Global_Script;
    // The fraction is dropped: with the default score of 100, a blow of 2.345 adds 234.
    if (director.LocalPlayer == gameObject && (director.OfflineReward || director.OnlineReward))
        director.LocalScore += static_cast<int>(Damage * score);
}

void HitReaction::InitiationOfParticle(const std::string& hitPoint) {
    if (!hitHappend) return;
    // Cleared before the name is checked, so a landed blow gives at most one effect and an unknown
    // hit point uses it up too.
    hitHappend = false;
    const VFXManager& effects = *VFXManager::vfx_Instance;
    const Ref<GameObject>* effect = nullptr;
    const Ref<GameObject>* point = nullptr;
    if (hitPoint == "LeftLeg") {
        effect = &effects.kick_VFX;
        point = &leftKickHit;
    } else if (hitPoint == "RightLeg") {
        effect = &effects.kick_VFX;
        point = &rightKickHit;
    } else if (hitPoint == "LeftHand") {
        effect = &effects.punch_VFX;
        point = &leftPunchHit;
    } else if (hitPoint == "RightHand") {
        effect = &effects.punch_VFX;
        point = &rightPunchHit;
    } else {
        return;
    }
    const GameObject& at = **point;
    VFXManager::PlayAt(*effect, at.Position(), at.Rotation());
}

// The parameter hides the member of the same name: it is the attacker's figure, not this fighter's
// own. Health has no floor here; HealthWatch acts on any value at 5 or below.
void HitReaction::TakeDamage(float Damage) {
    U_S->Health -= Damage;
}

void HitReaction::TakeStamina(float Damage) {
    U_S->Stamina -= 3.0f * Damage;
}

void HitReaction::HealthWatch() {
    User_Stats& own = *U_S;
    // Once settled the knock-out stands: Hard mode's regeneration may lift the health again,
    // but the fighter is not brought back into the bout.
    if (knockOutSettled_) return;
    if (own.Health > 5.0f) {
        own.Alive = true;
        return;
    }
    ComboRecord& combos = *ComboRecord::record_Instance;
    // The other fighter was knocked out first: the bout is already decided.
    if (combos.RoundIsOver()) return;
    const std::string winner = gameObject->CompareTag("Player") ? "Enemy" : "Player";
    // Set before the staging, so an exception from RoundEnd cannot make the next frame schedule
    // the calls again.
    knockOutSettled_ = true;
    name = gameObject->CompareTag("Player") ? "Player" : "Enemy";
    Invoke("WinLoosePanel", kPanelDelay, [this] { WinLoosePanel(); });
    Invoke("WaitForBell", kBellDelay, [this] { WaitForBell(); });
    if (Trace::IsOn()) Trace::Line("knockout").Field("loser", name).Field("winner", winner);
    // Last, so the result still comes if the staging stops on a missing piece.
    combos.RoundEnd(winner);
}

void HitReaction::Wait() {
    ComboRecord& combos = *ComboRecord::record_Instance;
    combos.forEnemyReaction = false;
    combos.forPlayerReaction = false;
}

void HitReaction::DelayForWhile() {
    ComboRecord::record_Instance->forPlayerReaction = false;
}

void HitReaction::DelayForWhileEnemy() {
    ComboRecord::record_Instance->forEnemyReaction = false;
}

void HitReaction::DelayForWhilePlayer() {
    ComboRecord& combos = *ComboRecord::record_Instance;
    combos.forPlayerReaction = false;
    combos.forEnemyReaction = false;
}

void HitReaction::WaitForBell() {
    // HealthWatch no longer writes Alive once the knock-out is settled, so regenerated health does
    // not undo this.
    U_S->Alive = false;
    if (SlowmotionKO && !appliedSlowmo) {
        Time::timeScale = 0.5f;
        Invoke("StopSlowMo", kSlowMotionLength, [this] { StopSlowMo(); });
    }
}

void HitReaction::StopSlowMo() {
    Time::timeScale = 1.0f;
    appliedSlowmo = true;
}

void HitReaction::WinLoosePanel() {
    const std::function<void()>& show = name == "Player" ? onPlayerLost : onPlayerWon;
    if (!show) throw MissingReference("HitReaction: no result screen wired");
    show();
}

// For a landed blow the health shown is what remains after the damage; with no victim it is 0.
void HitReaction::TraceBlow(const char* kind, const User_Stats* victim) const {
    if (!Trace::IsOn()) return;
    Trace::Line("blow")
        .Field("kind", kind)
        .Field("attacker", gameObject->tag)
        .Field("damage", Damage)
        .Field("victim_health", victim ? victim->Health : 0.0f);
}

void HitReaction::PlayRandom(const std::vector<const AudioClip*>& clips, float volume) {
    const AudioClip* clip = At(clips, Random::Range(0, static_cast<int>(clips.size())));
    AudioSource::PlayClipAtPoint(clip, gameObject->Position(), volume);
}

}  // namespace tb
