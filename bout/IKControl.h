#pragma once
// Bends a fighter's hands toward target objects and turns its head toward a look target, with a
// weight that rises over about 50 frames while active and falls over about 3 when not. The
// match director sets `leftHandObj` for the fist bump at round start.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class IKControl : public Component {
  public:
    float WeightValue = 0.0f;  // current reach weight, 0..1
    Ref<Animator> animator;    // own, taken at the first step
    bool ikActive = false;     // raise the weight
    Ref<GameObject> rightHandObj;
    Ref<GameObject> leftHandObj;
    Ref<GameObject> lookObj;

    // Runs once before the first step: takes the own controller.
    void Start() override;
    // Runs every frame: moves the weight up or down.
    void Update() override;
    // Runs in the own controller's inverse-kinematics pass: applies the targets.
    void OnAnimatorIK() override;
    const char* TypeName() const override { return "IKControl"; }
};

}  // namespace tb
