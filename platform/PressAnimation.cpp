/*
 * Shrinks the object at once, then grows it back in fixed steps paid for from accumulated unscaled
 * time. Both ends use the size stored by OnEnable.
 */
#include "platform/PressAnimation.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace tb {

namespace {
constexpr int kMaxStepsPerFrame = 8;  // a stalled frame finishes the animation, no more
}

void PressAnimation::OnEnable() {
    rest_ = Vector2(gameObject->LocalScale().x, gameObject->LocalScale().y);
}

void PressAnimation::OnDisable() {
    if (!going_) return;
    going_ = false;
    gameObject->SetLocalScale(Vector3(rest_, 1.0f));
}

void PressAnimation::Go() {
    going_ = true;
    due_ = 0.0;
    gameObject->SetLocalScale(Vector3(rest_ * factor, 1.0f));
}

void PressAnimation::Update() {
    if (!going_) return;
    due_ += static_cast<double>(Time::unscaledDeltaTime);
    for (int i = 0; going_ && i < kMaxStepsPerFrame && due_ + 1e-7 >= kStep; ++i) {
        due_ -= kStep;
        Step();
    }
}

void PressAnimation::Step() {
    const Vector3 scale = gameObject->LocalScale();
    // By default 0.5 passes 1 on the fifth step (about 1.006) and the sixth sets the exact size. A
    // speed of 1 or less could never grow back, so it restores at once.
    if (scale.y < rest_.y && speed > 1.0f) {
        gameObject->SetLocalScale(Vector3(scale.x * speed, scale.y * speed, 1.0f));
    } else {
        gameObject->SetLocalScale(Vector3(rest_, 1.0f));
        going_ = false;
    }
}

}  // namespace tb
