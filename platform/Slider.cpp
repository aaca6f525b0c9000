/*
 * Keeps a slider's value, picture and listeners in step. A press or drag becomes a fraction of the
 * track in SetFromPointer, then passes through SetNormalizedValue to SetValue, which settles,
 * shows and announces it. Refresh does the same for a value written straight into the field.
 * Listeners are called only when the value differs from announced_.
 */
#include "platform/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/UIRect.h"
#include "platform/UISystem.h"

namespace tb {

Slider::Slider() {
    Engine::Get().GetSystem<UISystem>().RegisterSlider(this);
}

Slider::Slider(const SliderDef& def) : Slider() {
    minValue = def.minValue;
    maxValue = def.maxValue;
    wholeNumbers = def.wholeNumbers;
    direction = def.direction;
    interactable = def.interactable;
    value = Settle(def.value);
    // The starting value counts as already heard, so the first Refresh does not announce it.
    announced_ = value;
}

float Slider::Settle(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // std::clamp would hand a NaN back unchanged, so it becomes the lower bound first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    // An empty range would divide by zero. A reversed one works: from 10 down to 0, value 2.5
    // gives -7.5 / -10 = 0.75.
    if (std::fabs(range) < 1e-6f) return 0.0f;
    return Clamp01((value - minValue) / range);
}

void Slider::SetValue(float v) {
    value = Settle(v);
    Show();
    Announce();
}

void Slider::SetValueWithoutNotify(float v) {
    value = Settle(v);
    // Marking the value as heard also keeps the next Refresh silent.
    announced_ = value;
    Show();
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + Clamp01(t) * (maxValue - minValue));
}

// User-interface pass: a value written straight into the field is clamped, shown and announced.
void Slider::Refresh() {
    value = Settle(value);
    // The default key has valid false and CurrentKey sets it true, so the first pass always shows.
    if (!(CurrentKey() == shown_)) {
        Show();
        shown_ = CurrentKey();
    }
    Announce();
}

Slider::ShownKey Slider::CurrentKey() const {
    return ShownKey{value,
                    minValue,
                    maxValue,
                    direction,
                    fillRect.Get(),
                    handleRect.Get(),
                    UIRect::LayoutVersion(),
                    Engine::Get().StructureVersion(),
                    CanvasScaler::Scale(),
                    CanvasScaler::ReferenceSize(),
                    true};
}

void Slider::Announce() {
    if (value == announced_) return;
    // Set before the calls, so a listener that sets the same value again ends at the check above
    // instead of recursing.
    announced_ = value;
    for (size_t i = 0; i < onValueChanged.size(); ++i)
        if (onValueChanged[i])
            Engine::Get().Guarded("UI slider value", this, [&] { onValueChanged[i](value); });
}

void Slider::Show() {
    const float t = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (GameObject* fill = fillRect.Get())
        if (Image* img = fill->GetComponent<Image>()) {
            img->fillMethod = horizontal ? FillMethod::Horizontal : FillMethod::Vertical;
            img->fillOrigin = reversed ? 1 : 0;
            img->fillAmount = t;
        }
    GameObject* handle = handleRect.Get();
    UIRect* handleLayout = handle ? handle->GetComponent<UIRect>() : nullptr;
    if (handleLayout == nullptr || gameObject == nullptr) return;
    const Rect track = ResolveLayout(gameObject).rect;
    Vector2 at = track.Center();
    switch (direction) {
        case SliderDirection::LeftToRight:
            at.x = track.x + t * track.width;
            break;
        case SliderDirection::RightToLeft:
            at.x = track.Max().x - t * track.width;
            break;
        case SliderDirection::BottomToTop:
            // Screen y grows downwards, so the bottom is the larger y: a track from 100 to 300 at
            // t = 0.25 puts the handle at 250.
            at.y = track.Max().y - t * track.height;
            break;
        case SliderDirection::TopToBottom:
            at.y = track.y + t * track.height;
            break;
    }
    handleLayout->SetScreenPosition(at);
}

// The inverse of Show's handle placement. A pointer beyond the track gives t outside 0..1, which
// SetNormalizedValue clamps; a track without size gives 0.
void Slider::SetFromPointer(Vector2 p) {
    if (gameObject == nullptr) return;
    const Rect track = ResolveLayout(gameObject).rect;
    float t = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = track.width > 0.0f ? (p.x - track.x) / track.width : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            t = track.width > 0.0f ? (track.Max().x - p.x) / track.width : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            t = track.height > 0.0f ? (track.Max().y - p.y) / track.height : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            t = track.height > 0.0f ? (p.y - track.y) / track.height : 0.0f;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    if (BeginPress(eventData.pointerId)) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    // Asked again on each move, because the slider may stop being interactable during a press.
    if (IsInteractable() && IsPressed()) SetFromPointer(eventData.position);
}

}  // namespace tb
