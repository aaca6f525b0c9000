#include "frontend/TouchLayoutEditor.h"

#include <cmath>
#include <iterator>
#include <string>

#include "frontend/LeaveScreen.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/UIRect.h"

namespace tb {

namespace {

struct ArrowMove {
    const char* button;
    Vector2 direction;  // reference pixels, y down
};
constexpr ArrowMove kArrows[] = {{ui_input::kUp, {0.0f, -1.0f}},
                                 {ui_input::kDown, {0.0f, 1.0f}},
                                 {ui_input::kLeft, {-1.0f, 0.0f}},
                                 {ui_input::kRight, {1.0f, 0.0f}}};

bool FocusKeyWentDown() {
    for (const char* key : {ui_input::kUp, ui_input::kDown, ui_input::kLeft, ui_input::kRight,
                            ui_input::kNext, ui_input::kPrevious})
        if (Input::GetButtonDown(key)) return true;
    return false;
}

}  // namespace

void TouchLayoutEditor::Start() {
    Load();
    Show();
}

void TouchLayoutEditor::Update() {
    if (CanvasScaler::ReferenceSize() != screen_) {
        Load();
        Show();
    }
    if (held_) {
        if (Input::BackPressed()) {
            PutBack();
        } else if (Input::GetButtonDown(ui_input::kSubmit)) {
            Drop();
        } else {
            KeysMoveHeld();
        }
        return;
    }
    if (Input::BackPressed()) {
        Back();
        return;
    }
    FollowFocus();
    if (Input::GetButtonDown(ui_input::kSubmit))
        if (const auto control = ControlOf(EventSystem::Get().selectedObject.Get())) Pick(*control);
}

std::optional<TouchControl> TouchLayoutEditor::ControlOf(const GameObject* widget) const {
    if (widget == nullptr) return std::nullopt;
    for (size_t i = 0; i < kTouchControlCount; ++i)
        if (controls[i].Get() == widget) return static_cast<TouchControl>(i);
    return std::nullopt;
}

// The keys' focus on a control selects it, so the size tools act on what the player sees lit.
// Only a focus the keys moved: a finger selects by itself.
void TouchLayoutEditor::FollowFocus() {
    if (!FocusKeyWentDown()) return;
    const auto control = ControlOf(EventSystem::Get().selectedObject.Get());
    if (!control || *control == selected_) return;
    Select(*control);
    Show();
}

void TouchLayoutEditor::KeysMoveHeld() {
    // The arrows also moved the focus in the interface's pass: it stays on the held control.
    FocusOn(*held_);
    Vector2 by{0.0f};
    for (size_t i = 0; i < std::size(kArrows); ++i) {
        const ArrowMove& arrow = kArrows[i];
        if (Input::GetButtonDown(arrow.button)) {
            by += arrow.direction * kKeyStep;
            glide_[i] = 0.0f;
        } else if (Input::GetButton(arrow.button)) {
            // A held key repeats as fresh presses; a held d-pad does not, so it glides.
            glide_[i] += Time::unscaledDeltaTime;
            if (glide_[i] > kGlideDelay)
                by += arrow.direction * kGlideSpeed * Time::unscaledDeltaTime;
        } else {
            glide_[i] = 0.0f;
        }
    }
    if (by != Vector2(0.0f)) MoveHeld(by);
}

void TouchLayoutEditor::Pick(TouchControl control) {
    if (held_) Drop();
    held_ = control;
    heldFrom_ = shown_[control];
    glide_ = {};
    Select(control);
    LetOthersThrough(control);
    FocusOn(control);
    Show();
}

void TouchLayoutEditor::FocusOn(TouchControl control) {
    EventSystem::Get().SetSelectedGameObject(controls[static_cast<size_t>(control)].Get());
}

// While one control moves over the others, they let the pointer and the focus through to it, so
// it stays the focused one and Enter sets it down (instead of pressing what lies under it).
void TouchLayoutEditor::LetOthersThrough(std::optional<TouchControl> moving) {
    for (size_t i = 0; i < kTouchControlCount; ++i)
        if (GameObject* widget = controls[i].Get())
            if (Image* image = widget->GetComponent<Image>())
                image->raycastTarget = !moving || static_cast<size_t>(*moving) == i;
}

void TouchLayoutEditor::MoveHeld(Vector2 by) {
    if (!held_) return;
    // Free to pass over the others while held, as under a finger; it settles when set down.
    TouchPlace& place = shown_[*held_];
    place.center += by;
    place = KeepOnScreen(*held_, place, screen_);
    Show();
}

void TouchLayoutEditor::Drop() {
    if (!held_) return;
    const TouchControl control = *held_;
    held_.reset();
    Settle(control);
}

void TouchLayoutEditor::PutBack() {
    if (!held_) return;
    const TouchControl control = *held_;
    shown_[control] = heldFrom_;
    held_.reset();
    LetOthersThrough(std::nullopt);
    FocusOn(control);
    Show();
}

void TouchLayoutEditor::Load() {
    held_.reset();
    LetOthersThrough(std::nullopt);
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
    Drop();  // a finger on the screen ends what the keys were doing
    Select(control);
    LetOthersThrough(control);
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
    Settle(control);
}

// Settles a moved control on a free place (the others stay) and keeps the layout.
void TouchLayoutEditor::Settle(TouchControl control) {
    LetOthersThrough(std::nullopt);
    FocusOn(control);
    shown_ = Corrected(shown_, control);
    Show();
    Store();
}

void TouchLayoutEditor::SetSizePercent(float percent) {
    if (!std::isfinite(percent)) return;
    Drop();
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
    Drop();
    TouchLayout mirrored = MirrorTouchLayout(shown_, screen_);
    mirrored.mirrored = !shown_.mirrored;
    shown_ = Corrected(mirrored);
    Show();
    Store();
}

void TouchLayoutEditor::ResetDefaults() {
    Drop();
    // The default places, on the side the player plays with.
    const bool mirrored = shown_.mirrored;
    const TouchLayout defaults = DefaultTouchLayout(screen_);
    shown_ = Corrected(mirrored ? MirrorTouchLayout(defaults, screen_) : defaults);
    shown_.mirrored = mirrored;
    Show();
    Store();
}

void TouchLayoutEditor::Back() {
    Drop();
    LeaveScreenFor(backScene);
}

void TouchLayoutEditor::Show() {
    for (size_t i = 0; i < kTouchControlCount; ++i) {
        const auto control = static_cast<TouchControl>(i);
        if (GameObject* widget = controls[i].Get())
            PlaceTouchWidget(widget, control, shown_[control], screen_);
    }
    const TouchPlace& place = shown_[selected_];
    if (GameObject* mark = selectionMark.Get()) PlaceTouchWidget(mark, selected_, place, screen_);
    if (Image* frame = selectionFrame.Get()) frame->color = held_ ? heldMarkColor : markColor;
    if (Text* hint = hintLabel.Get()) {
        const char* line = held_ ? kHeldHint : kHint;
        if (hint->text != line) hint->text = line;
    }
    const float percent = std::round(place.scale * 100.0f);
    if (Slider* slider = sizeSlider.Get()) slider->SetValueWithoutNotify(percent);
    if (Text* label = selectedLabel.Get())
        label->text = std::string(TouchControlTitle(selected_)) + "  " +
                      std::to_string(static_cast<int>(percent)) + " %";
    if (Text* label = mirrorLabel.Get())
        label->text = shown_.mirrored ? "MIRROR: ON" : "MIRROR: OFF";
}

}  // namespace tb
