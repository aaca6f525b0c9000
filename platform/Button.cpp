#include "platform/Button.h"

#include "platform/Engine.h"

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
    colors = def.colors;
}

void Button::Click() {
    if (IsInteractable()) RunAll(onClick, "UI button click", this);
}

void Button::Press() {
    if (IsInteractable()) RunAll(onPress, "UI button press", this);
}

void Button::Release() {
    RunAll(onRelease, "UI button release", this);
}

void Button::OnPointerDown(const PointerEventData& eventData) {
    if (BeginPress(eventData.pointerId)) RunAll(onPress, "UI button press", this);
}

void Button::OnPointerUp(const PointerEventData& eventData) {
    if (EndPress(eventData.pointerId)) RunAll(onRelease, "UI button release", this);
}

void Button::OnPointerClick(const PointerEventData& eventData) {
    Click();
}

}  // namespace tb
