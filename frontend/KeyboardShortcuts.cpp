/*
 * Turns the two movement axes into the joystick's direction and remembers whether the keys moved
 * it last.
 */
#include "frontend/KeyboardShortcuts.h"

#include <cmath>

#include "bout/LeftAndroidController.h"
#include "platform/Input.h"

namespace tb {

void KeyboardShortcuts::Update() {
    LeftAndroidController* stick = LeftAndroidController::LeftController.Get();
    if (!stick) return;
    const float x = Input::GetAxis("Horizontal");
    const float y = Input::GetAxis("Vertical");
    if (std::fabs(x) > 0.01f || std::fabs(y) > 0.01f) {
        Vector3 dir(x, y, 0.0f);
        const float len = glm::length(dir);
        // Both axes at 1 give length 1.41, scaled to about (0.71, 0.71); shorter input keeps its
        // partial strength.
        if (len > 1.0f) dir /= len;
        stick->FinalDirection = dir;
        steering_ = true;
    } else if (steering_) {
        // Zeroed once on release; doing it every idle frame would overwrite a thumb's direction.
        stick->FinalDirection = Vector3(0.0f);
        steering_ = false;
    }
}

}  // namespace tb
