#include "frontend/TouchLayoutEditor.h"

#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UIRect.h"

namespace tb {

void TouchLayoutEditor::Start() {
    Load();
    Show();
}

void TouchLayoutEditor::Update() {
    if (Input::BackPressed()) {
        Back();
        return;
    }
    if (CanvasScaler::ReferenceSize() != screen_) {
        Load();
        Show();
    }
}

void TouchLayoutEditor::Load() {
    screen_ = CanvasScaler::ReferenceSize();
    const TouchLayout stored = LoadTouchLayout(screen_);
    shown_ = Corrected(stored.mirrored ? MirrorTouchLayout(stored, screen_) : stored);
}

TouchLayout TouchLayoutEditor::Corrected(const TouchLayout& layout,
                                         std::optional<TouchControl> settleLast) const {
    const std::vector<Rect> clear = keepClear ? keepClear(screen_) : std::vector<Rect>{};
    return CorrectTouchLayout(layout, screen_, settleLast, clear);
}

void TouchLayoutEditor::Store() const {
    SaveTouchLayout(shown_.mirrored ? MirrorTouchLayout(shown_, screen_) : shown_, screen_);
}

void TouchLayoutEditor::Select(TouchControl control) {
    selected_ = control;
}

void TouchLayoutEditor::PointerDown(TouchControl control, Vector2 at) {
    Select(control);
    grab_[static_cast<size_t>(control)] = shown_[control].center - at;
    Show();
}

void TouchLayoutEditor::Drag(TouchControl control, Vector2 at) {
    // Free to pass over the others while held; it settles when let go.
    TouchPlace& place = shown_[control];
    place.center = at + grab_[static_cast<size_t>(control)];
    place = KeepOnScreen(control, place, screen_);
    Show();
}

void TouchLayoutEditor::PointerUp(TouchControl control) {
    shown_ = Corrected(shown_, control);
    Show();
    Store();
}

void TouchLayoutEditor::SetSizePercent(float percent) {
    if (!std::isfinite(percent)) return;
    shown_[selected_].scale = percent / 100.0f;
    shown_ = Corrected(shown_, selected_);
    Show();
    Store();
}

void TouchLayoutEditor::Grow() {
    SetSizePercent(std::round(shown_[selected_].scale * 100.0f) + kSizeStep);
}

void TouchLayoutEditor::Shrink() {
    SetSizePercent(std::round(shown_[selected_].scale * 100.0f) - kSizeStep);
}

void TouchLayoutEditor::ToggleMirror() {
    TouchLayout mirrored = MirrorTouchLayout(shown_, screen_);
    mirrored.mirrored = !shown_.mirrored;
    shown_ = Corrected(mirrored);
    Show();
    Store();
}

void TouchLayoutEditor::ResetDefaults() {
    // The default places, on the side the player plays with.
    const bool mirrored = shown_.mirrored;
    const TouchLayout defaults = DefaultTouchLayout(screen_);
    shown_ = Corrected(mirrored ? MirrorTouchLayout(defaults, screen_) : defaults);
    shown_.mirrored = mirrored;
    Show();
    Store();
}

void TouchLayoutEditor::Back() {
    Engine::Get().LoadScene(backScene);
}

void TouchLayoutEditor::Show() {
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        if (GameObject* widget = controls[i].Get())
            PlaceTouchWidget(widget, control, shown_[control], screen_);
    }
    const TouchPlace& place = shown_[selected_];
    if (GameObject* mark = selectionMark.Get()) PlaceTouchWidget(mark, selected_, place, screen_);
    const float percent = std::round(place.scale * 100.0f);
    if (Slider* slider = sizeSlider.Get()) slider->SetValueWithoutNotify(percent);
    if (Text* label = selectedLabel.Get())
        label->text = std::string(TouchControlTitle(selected_)) + "  " +
                      std::to_string(static_cast<int>(percent)) + " %";
    if (Text* label = mirrorLabel.Get())
        label->text = shown_.mirrored ? "MIRROR: ON" : "MIRROR: OFF";
}

}  // namespace tb
