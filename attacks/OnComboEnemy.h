#pragma once
// On every combo model: watches the victim's combo animation for the hit moment and deals the
// combo's damage once, and relays the combo clips' events to the combo director.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class OnComboEnemy : public Component {
  public:
    // Registers the combo clips' animation events.
    OnComboEnemy();

    Ref<GameObject> comboVFXPoint;  // where the combo's hit effect is shown
    bool isStateGet = false;        // this combo's hit has been dealt

    // Runs once before the first frame step.
    void Start() override;
    // Runs every frame: deals the hit when a hit state's clip reaches its frame threshold.
    void Update() override;
    const char* TypeName() const override { return "OnComboEnemy"; }

    // Deals combo hit 1, 2 or 3 to the wrestler this model stands for.
    void OnAnimationStart(int Number);

    // --- Animation events of the combo clips -------------------------------------------------
    void OnComboComplete();
    void Taunt();
    void PlayerLocate();
    void soundEffects();
};

}  // namespace tb
