/*
 * Sends the movement axes to steer while they are pushed, then a single zero vector once both are
 * back within 0.01.
 */
#include "platform/KeyboardShortcuts.h"

#include <cmath>

#include "platform/Input.h"

namespace tb {

void KeyboardShortcuts::Update() {
    if (!steer) return;
    const float x = Input::GetAxis("Horizontal");
    const float y = Input::GetAxis("Vertical");
    if (std::fabs(x) > 0.01f || std::fabs(y) > 0.01f) {
        Vector3 dir(x, y, 0.0f);
        const float len = glm::length(dir);
        // A diagonal (1, 1) becomes about (0.71, 0.71); shorter vectors keep their length.
        if (len > 1.0f) dir /= len;
        steer(dir);
        steering_ = true;
    } else if (steering_) {
        steer(Vector3(0.0f));
        steering_ = false;
    }
}

}  // namespace tb
