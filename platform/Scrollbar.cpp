/*
 * Turns a value of 0..1 into a content offset and a handle position, and drags along the bar back
 * into a value. SetValue and Refresh settle the value, let Show place content and handle, then let
 * Announce tell the listeners if it differs from announced_. SetValueWithoutNotify updates
 * announced_ itself, so the next pass stays silent too. Screen y grows downward here.
 */
#include "platform/Scrollbar.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UIRect.h"
#include "platform/UISystem.h"

namespace tb {

namespace {

// NaN has to go: it differs from itself, so Announce would see a change on each pass.
float Settle(float v) {
    return std::isnan(v) ? 0.0f : Clamp01(v);
}

}  // namespace

Scrollbar::Scrollbar() {
    Engine::Get().GetSystem<UISystem>().RegisterScrollbar(this);
}

Scrollbar::Scrollbar(const ScrollbarDef& def) : Scrollbar() {
    value = Settle(def.value);
    size = def.size;
    direction = def.direction;
    contentExtent = def.contentExtent;
    interactable = def.interactable;
    // The starting value counts as announced; listeners hear only of later changes.
    announced_ = value;
}

bool Scrollbar::IsHorizontal() const {
    return direction == ScrollbarDirection::LeftToRight ||
           direction == ScrollbarDirection::RightToLeft;
}

// ScrollView divides a drag by this vector. LeftToRight with an extent of 400 gives (-400, 0), so
// a finger moving 100 to the left adds 40000 / 160000 = 0.25 to the value.
Vector2 Scrollbar::ScrollAxis() const {
    switch (direction) {
        case ScrollbarDirection::LeftToRight:
            return {-contentExtent, 0.0f};
        case ScrollbarDirection::RightToLeft:
            return {contentExtent, 0.0f};
        case ScrollbarDirection::TopToBottom:
            return {0.0f, -contentExtent};
        case ScrollbarDirection::BottomToTop:
            return {0.0f, contentExtent};
    }
    return {0.0f, 0.0f};
}

void Scrollbar::SetValue(float v) {
    value = Settle(v);
    // Content and handle move before the listeners run, so these find the new layout in place.
    Show();
    Announce();
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value = Settle(v);
    announced_ = value;
    Show();
}

// User-interface pass: a value written straight into the field is clamped, applied, announced.
void Scrollbar::Refresh() {
    value = Settle(value);
    Show();
    Announce();
}

void Scrollbar::Announce() {
    if (value == announced_) return;
    // Stored before the listeners run, so one that sets the same value again ends here instead of
    // recursing. One that sets a different value starts a nested round, and the rest of this round
    // then passes on the newer value.
    announced_ = value;
    for (size_t i = 0; i < onValueChanged.size(); ++i)
        if (onValueChanged[i])
            Engine::Get().Guarded("UI scrollbar value", this, [&] { onValueChanged[i](value); });
}

void Scrollbar::Show() {
    if (GameObject* c = content.Get()) {
        if (UIRect* r = c->GetComponent<UIRect>()) {
            // Reversed directions sit at the authored place at 1 instead of 0.
            const bool reversed = direction == ScrollbarDirection::RightToLeft ||
                                  direction == ScrollbarDirection::BottomToTop;
            // With an extent of 400 and a value of 0.25, LeftToRight gives -400 * 0.25 = -100, and
            // RightToLeft gives 400 * (0.25 - 1) = -300.
            r->SetScrollOffset(ScrollAxis() * (reversed ? value - 1.0f : value));
        } else if (!warnedNoRect_) {
            // Refresh comes through here on each pass, so the warning is given once per scrollbar.
            warnedNoRect_ = true;
            Log::Warning("UI: scrollbar '%s' cannot move content '%s': it has no UIRect",
                         gameObject ? gameObject->name.c_str() : "?", c->name.c_str());
        }
    }
    GameObject* handle = handleRect.Get();
    UIRect* handleLayout = handle ? handle->GetComponent<UIRect>() : nullptr;
    if (handleLayout == nullptr || gameObject == nullptr) return;
    const Rect bar = ResolveLayout(gameObject).rect;
    const float barLength = IsHorizontal() ? bar.width : bar.height;
    const float length = Clamp01(size) * barLength;
    // Distance from the bar's starting edge to the handle's centre. A bar of 200 with size 0.2 has
    // a handle of 40, so the centre runs from 20 at value 0 to 180 at value 1. The reversed
    // directions measure from the far edge.
    const float travel = (barLength - length) * value + length * 0.5f;
    Vector2 at = bar.Center();
    switch (direction) {
        case ScrollbarDirection::LeftToRight:
            at.x = bar.x + travel;
            break;
        case ScrollbarDirection::RightToLeft:
            at.x = bar.Max().x - travel;
            break;
        case ScrollbarDirection::TopToBottom:
            at.y = bar.y + travel;
            break;
        case ScrollbarDirection::BottomToTop:
            at.y = bar.Max().y - travel;
            break;
    }
    // The handle's length along the bar follows `size`.
    const UILayout current = ResolveLayout(handle);
    Vector2 handleSize = handleLayout->Size();
    // `length` is in screen units and the handle's size is not, hence the division by its scale.
    // At scale 0 the old size stays.
    if (IsHorizontal() && current.scale.x != 0.0f)
        handleSize.x = length / current.scale.x;
    else if (!IsHorizontal() && current.scale.y != 0.0f)
        handleSize.y = length / current.scale.y;
    handleLayout->SetSize(handleSize);
    handleLayout->SetScreenPosition(at);
}

void Scrollbar::OnPointerDown(const PointerEventData& eventData) {
    BeginPress(eventData.pointerId);
}

void Scrollbar::OnDrag(const PointerEventData& eventData) {
    if (!IsInteractable() || !IsPressed() || gameObject == nullptr) return;
    const Rect bar = ResolveLayout(gameObject).rect;
    // The same distance the handle's centre travels in Show, so the handle keeps up with the
    // pointer: 40 pixels over a room of 160 add 0.25.
    const float room = (IsHorizontal() ? bar.width : bar.height) * (1.0f - Clamp01(size));
    // The handle fills the bar, so there is nowhere to drag to and nothing to divide by.
    if (room <= 0.0f) return;
    float along = 0.0f;
    switch (direction) {
        case ScrollbarDirection::LeftToRight:
            along = eventData.delta.x;
            break;
        case ScrollbarDirection::RightToLeft:
            along = -eventData.delta.x;
            break;
        case ScrollbarDirection::TopToBottom:
            along = eventData.delta.y;
            break;
        case ScrollbarDirection::BottomToTop:
            along = -eventData.delta.y;
            break;
    }
    SetValue(value + along / room);
}

}  // namespace tb
