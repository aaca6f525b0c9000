#include "platform/Button.h"

#include "platform/Engine.h"
#include "platform/PressAnimation.h"

namespace tb {

namespace {

void RunAll(const std::vector<std::function<void()>>& calls, const char* what,
            const Component* owner) {
    // By index: a listener may add listeners.
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i]) Engine::Get().Guarded(what, owner, [&] { calls[i](); });
}

}  // namespace

Button::Button(const ButtonDef& def) {
    interactable = def.interactable;
    navigable = def.navigable;
    colors = def.colors;
}

void Button::Animate() {
    if (PressAnimation* animation = GetComponent<PressAnimation>();
        animation && animation->IsEnabled())
        animation->Go();
}

void Button::RunClick() {
    if (!IsInteractable()) return;
    // Only a click that does something sounds; held controls act on press and release.
    if (!onClick.empty()) EventSystem::Get().PlayClick();
    RunAll(onClick, "UI button click", this);
}

void Button::Click() {
    if (!IsInteractable()) return;
    Animate();
    RunClick();
}

void Button::Press() {
    if (!BeginPress(kCodePointer)) return;
    Animate();
    RunAll(onPress, "UI button press", this);
}

void Button::Release() {
    EndPress(kCodePointer);
    RunAll(onRelease, "UI button release", this);
}

void Button::OnPointerDown(const PointerEventData& eventData) {
    if (!BeginPress(eventData.pointerId)) return;
    Animate();
    RunAll(onPress, "UI button press", this);
}

void Button::OnPointerUp(const PointerEventData& eventData) {
    if (EndPress(eventData.pointerId)) RunAll(onRelease, "UI button release", this);
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    RunClick();  // the press already showed when the finger went down
}

}  // namespace tb
