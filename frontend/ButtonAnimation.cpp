#include "frontend/ButtonAnimation.h"

#include "platform/GameObject.h"

namespace tb {

void ButtonAnimation::OnEnable() {
    // A button switched off mid-press comes back at its full size, not at the shrunk one.
    if (GO) {
        gameObject->SetLocalScale({initial_size_x, initial_size_y, 1.0f});
        GO = false;
    }
    initial_size_x = gameObject->LocalScale().x;
    initial_size_y = gameObject->LocalScale().y;
}

void ButtonAnimation::Go() {
    GO = true;
    gameObject->SetLocalScale({initial_size_x * factor, initial_size_y * factor, 1.0f});
}

void ButtonAnimation::FixedUpdate() {
    if (!GO) return;
    const Vector3 scale = gameObject->LocalScale();
    if (scale.y < initial_size_y) {
        gameObject->SetLocalScale({scale.x * speed, scale.y * speed, 1.0f});
    } else {
        gameObject->SetLocalScale({initial_size_x, initial_size_y, 1.0f});
        GO = false;
    }
}

}  // namespace tb
