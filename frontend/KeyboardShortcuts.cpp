#include "frontend/KeyboardShortcuts.h"

#include <algorithm>
#include <cmath>

#include "bout/LeftAndroidController.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace tb {

namespace {

void RunHandlers(Button& button, std::vector<std::function<void()>>& handlers, const char* what) {
    for (auto& handler : handlers)
        Engine::Get().Guarded(what, &button, handler);
}

}  // namespace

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
        if (down && button->interactable) {
            RunHandlers(*button, button->onPress, "key press");
            RunHandlers(*button, button->onClick, "key click");
        }
        // Released even if it stopped being interactable, as a lifted thumb would be.
        if (up) RunHandlers(*button, button->onRelease, "key release");
    }

    if (!steerJoystick) return;
    LeftAndroidController* stick = LeftAndroidController::LeftController.Get();
    if (!stick) return;
    const float x = Input::GetAxis("Horizontal");
    const float y = Input::GetAxis("Vertical");
    if (std::fabs(x) > 0.01f || std::fabs(y) > 0.01f) {
        Vector3 dir(x, y, 0.0f);
        const float len = glm::length(dir);
        if (len > 1.0f) dir /= len;
        stick->FinalDirection = dir;
        steering_ = true;
    } else if (steering_) {
        stick->FinalDirection = Vector3(0.0f);
        steering_ = false;
    }
}

}  // namespace tb
