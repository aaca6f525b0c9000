#include "platform/PressAnimation.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace tb {

namespace {
constexpr int kMaxStepsPerFrame = 8;  // a stalled frame finishes the animation, no more
}

void PressAnimation::OnEnable() {
    rest_ = Vector2(gameObject->localScale.x, gameObject->localScale.y);
}

void PressAnimation::OnDisable() {
    if (!going_) return;
    going_ = false;
    gameObject->localScale = Vector3(rest_, 1.0f);
}

void PressAnimation::Go() {
    going_ = true;
    due_ = 0.0;
    gameObject->localScale = Vector3(rest_ * factor, 1.0f);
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
    Vector3& scale = gameObject->localScale;
    if (scale.y < rest_.y && speed > 1.0f) {
        scale = Vector3(scale.x * speed, scale.y * speed, 1.0f);
    } else {
        scale = Vector3(rest_, 1.0f);
        going_ = false;
    }
}

}  // namespace tb
