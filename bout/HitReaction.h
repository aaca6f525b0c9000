#pragma once
// Hit resolution of one fighting model: the attacker's clips raise SetDamage, HitReact and
// InitiationOfParticle; this component decides whether the blow lands, is blocked or misses,
// and watches its own fighter's health to settle the knock-out.
#include <functional>
#include <string>
#include <vector>

#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class HitReaction : public Component {
  public:
    // Registers the attack clips' animation events.
    HitReaction();

    bool SlowmotionKO = false;
    Ref<User_Stats> U_S;
    Ref<Animator> Anim;
    AnimatorStateInfo stateInfo;
    float DistanceToReact = 0.5f;
    std::vector<const AudioClip*> HitSFXlow;
    std::vector<const AudioClip*> BlockSFXlow;
    const AudioClip* HardHitBoom = nullptr;
    bool appliedSlowmo = false;
    bool AllowHit = false;
    Ref<FKManage> Global_Script;
    bool Online = false;
    float Damage = 0.0f;
    bool hitHappend = false;
    float score = 100.0f;
    float Stamina = 0.0f;
    std::string name;
    Ref<GameObject> leftPunchHit;
    Ref<GameObject> rightPunchHit;
    Ref<GameObject> leftKickHit;
    Ref<GameObject> rightKickHit;
    Ref<GameObject> particleAtHit;
    // The on-screen controller: a blow on the player holds the reactions back only while the
    // touch controls are shown.
    Ref<GameObject> mobileController;
    // The result screens the knock-out hands over to: this fighter's side lost / won.
    std::function<void()> onPlayerLost;
    std::function<void()> onPlayerWon;

    // Runs once before the first frame step: finds the own record and the match director.
    void Start() override;
    // Runs every frame: health watch, then whether the target may be hit now.
    void Update() override;
    const char* TypeName() const override { return "HitReaction"; }

    // --- Animation events of the own attack clips ------------------------------------------
    void SetDamage(float HitDamage);
    void HitReact(int HitID);
    void InitiationOfParticle(const std::string& hitPoint);

    // --- Called by other components --------------------------------------------------------
    void TakeDamage(float Damage);
    void TakeStamina(float Damage);

    // --- Delayed calls by name ---------------------------------------------------------------
    void Wait();
    void DelayForWhile();
    void DelayForWhileEnemy();
    void DelayForWhilePlayer();
    void WaitForBell();
    void WinLoosePanel();
    void StopSlowMo();

  private:
    void HealthWatch();
    // Trace line of one blow: "landed", "blocked" or "missed".
    void TraceBlow(const char* kind, const User_Stats* victim) const;
    void PlayRandom(const std::vector<const AudioClip*>& clips, float volume);

    // The knock-out is settled once, even if the round-end staging leaves this model on.
    bool knockOutSettled_ = false;
};

}  // namespace tb
