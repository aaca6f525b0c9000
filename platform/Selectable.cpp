/*
 * Keeps the ids of the pointers holding a widget and picks its tint from them. A press is recorded
 * only while the widget is interactable; it ends with that pointer's up event or when the
 * component is disabled.
 */
#include "platform/Selectable.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/UISystem.h"

namespace tb {

Selectable::Selectable() {
    Engine::Get().GetSystem<UISystem>().RegisterSelectable(this);
}

bool Selectable::IsInteractable() const {
    return interactable && IsEnabled() && gameObject != nullptr && gameObject->ActiveInHierarchy();
}

Color Selectable::CurrentTint() const {
    // Comes before the pressed test because a press stays recorded when `interactable` is switched
    // off during it.
    if (!IsInteractable()) return colors.disabledColor;
    if (IsPressed()) return colors.pressedColor;
    return colors.normalColor;
}

Image* Selectable::TargetImage() const {
    if (Image* img = targetGraphic.Get()) return img;
    return GetComponent<Image>();
}

bool Selectable::BeginPress(int pointerId) {
    if (!IsInteractable()) return false;
    // One entry per pointer: EndPress removes a single one, so a duplicate would leave the widget
    // pressed after the release.
    if (std::find(pressedBy_.begin(), pressedBy_.end(), pointerId) == pressedBy_.end())
        pressedBy_.push_back(pointerId);
    return true;
}

bool Selectable::EndPress(int pointerId) {
    const auto it = std::find(pressedBy_.begin(), pressedBy_.end(), pointerId);
    // Also the case for a release that arrives after OnDisable dropped the press.
    if (it == pressedBy_.end()) return false;
    pressedBy_.erase(it);
    return true;
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
    BeginPress(eventData.pointerId);
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
    EndPress(eventData.pointerId);
}

// Runs when the object leaves the scene or the component is disabled.
void Selectable::OnDisable() {
    pressedBy_.clear();
}

}  // namespace tb
