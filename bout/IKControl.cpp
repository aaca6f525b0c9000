/*
 * Fades a reach weight in and out each frame and, in the animator's inverse-kinematics pass,
 * applies it to whichever of the look, right-hand and left-hand targets are set.
 */
#include "bout/IKControl.h"

namespace tb {

void IKControl::Start() {
    animator = GetComponent<Animator>();
}

void IKControl::Update() {
    // May overshoot 1 (or undershoot 0) for one frame before it is pinned.
    if (ikActive) {
        // The step is per frame, not per second, so the real duration depends on the frame rate.
        if (WeightValue < 1.0f)
            WeightValue += 0.02f;
        else
            WeightValue = 1.0f;
    } else {
        // From 1 the weight goes to about 0.6, 0.2 and -0.2, then is pinned to 0.
        if (WeightValue > 0.0f)
            WeightValue -= 0.4f;
        else
            WeightValue = 0.0f;
    }
}

void IKControl::OnAnimatorIK() {
    if (animator == nullptr) return;
    Animator& a = *animator;
    if (lookObj != nullptr) {
        // The head follows at 30 percent of the hand weight, so at most about 0.3.
        a.SetLookAtWeight(WeightValue * 0.3f);
        a.SetLookAtPosition(lookObj->Position());
    }
    if (rightHandObj != nullptr) {
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, WeightValue);
        a.SetIKRotationWeight(AvatarIKGoal::RightHand, WeightValue);
        a.SetIKPosition(AvatarIKGoal::RightHand, rightHandObj->Position());
        a.SetIKRotation(AvatarIKGoal::RightHand, rightHandObj->Rotation());
    }
    if (leftHandObj != nullptr) {
        a.SetIKPositionWeight(AvatarIKGoal::LeftHand, WeightValue);
        a.SetIKRotationWeight(AvatarIKGoal::LeftHand, WeightValue);
        a.SetIKPosition(AvatarIKGoal::LeftHand, leftHandObj->Position());
        a.SetIKRotation(AvatarIKGoal::LeftHand, leftHandObj->Rotation());
    }
}

}  // namespace tb
