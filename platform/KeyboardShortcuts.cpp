#include "platform/KeyboardShortcuts.h"

#include <cmath>

#include "platform/Button.h"
#include "platform/Input.h"

namespace tb {

void KeyboardShortcuts::Update() {
    for (Binding& b : bindings) {
        // The back key is a single press: it presses and lets go within the frame.
        const bool back = b.inputButton == "Back" && Input::BackPressed();
        const bool down = back || Input::GetButtonDown(b.inputButton);
        const bool up = back || Input::GetButtonUp(b.inputButton);
        if (!down && !up) continue;
        GameObject* target = b.target.Get();
        Button* button = target ? target->GetComponent<Button>() : nullptr;
        if (!button || !target->ActiveInHierarchy() || !button->IsEnabled()) continue;
        if (down) {
            button->Press();
            button->Click();
        }
        if (up) button->Release();
    }

    if (!steer) return;
    const float x = Input::GetAxis("Horizontal");
    const float y = Input::GetAxis("Vertical");
    if (std::fabs(x) > 0.01f || std::fabs(y) > 0.01f) {
        Vector3 dir(x, y, 0.0f);
        const float len = glm::length(dir);
        if (len > 1.0f) dir /= len;
        steer(dir);
        steering_ = true;
    } else if (steering_) {
        steer(Vector3(0.0f));
        steering_ = false;
    }
}

}  // namespace tb
