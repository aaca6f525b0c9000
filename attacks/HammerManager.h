#pragma once
// On every combo model: the hammer in this wrestler's hand and the animation events of the
// hammer clips. The attacker's clips raise the pick-up, the impacts and the blow effects; the
// component that receives an impact also times the victim's reactions and the attack's end.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class HammerManager : public Component {
  public:
    // Registers the hammer clips' animation events.
    HammerManager();

    Ref<GameObject> hammer;        // the hammer in this wrestler's hand; hidden at the first step
    Ref<GameObject> vfxPoint;      // where this wrestler's hammer-hit effects are shown
    bool isLowerReaction = false;  // the victim's collapse is scheduled in this attack

    // Runs once before the first step: hammer out of the hand, no collapse pending.
    void Start() override;
    const char* TypeName() const override { return "HammerManager"; }

    // --- Animation events of the attacker's hammer clips ------------------------------------
    void HammerPicking();
    void HammerPicked();
    void ReactionOnHammerHit();
    void SmallHitVFX();
    void LargeHitVFX();

    // --- Delayed calls by name ---------------------------------------------------------------
    void IdleStateAfterReaction();
    void GettingDownOnHammer();
    void WaitForHeavyAttack();
    void WaitForHammerButtonTrue();
    void OnHammerAttackHappend();
    void DelayForHammerRegain();

    // Damage of one close-swing blow.
    static constexpr float kSmallBlowDamage = 2.0f;
};

}  // namespace tb
