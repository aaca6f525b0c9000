/*
 * Edits an in-memory copy of the accessibility settings and sends each change out by one path.
 * Start loads the copy; the toggle, size and reset handlers change it and then call Keep, which
 * saves it, applies the UI scale and redraws. A new handler has to end in Keep too, or its change
 * would stay in this object alone.
 */
#include "frontend/AccessibilityScreen.h"

#include "frontend/LeaveScreen.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/UIRect.h"

namespace tb {

void AccessibilityScreen::Start() {
    choices_ = AccessibilitySettings::Load();
    Show();
}

void AccessibilityScreen::Update() {
    if (Input::BackPressed()) Back();
}

void AccessibilityScreen::ToggleHoldToRepeat() {
    choices_.holdToRepeat = !choices_.holdToRepeat;
    Keep();
}

void AccessibilityScreen::ToggleCameraShake() {
    choices_.cameraShake = !choices_.cameraShake;
    Keep();
}

void AccessibilityScreen::ToggleSlowMotionFlashes() {
    choices_.slowMotionFlashes = !choices_.slowMotionFlashes;
    Keep();
}

void AccessibilityScreen::LargerUi() {
    choices_.StepUiScale(1);
    Keep();
}

void AccessibilityScreen::SmallerUi() {
    choices_.StepUiScale(-1);
    Keep();
}

void AccessibilityScreen::ResetDefaults() {
    // The defaults are those of a freshly built settings object, so no second list of them is kept
    // here.
    choices_ = AccessibilitySettings{};
    Keep();
}

void AccessibilityScreen::Back() {
    LeaveScreenFor(backScene);
}

void AccessibilityScreen::Keep() {
    choices_.Save();
    CanvasScaler::uiScale = choices_.UiScale();
    Show();
}

void AccessibilityScreen::Show() {
    const auto show = [this](const SwitchView& view, bool on) {
        // Button and caption are tested separately, so a switch with just one of them still
        // updates that one.
        if (Image* button = view.button.Get()) button->color = on ? onColor : offColor;
        if (Text* caption = view.caption.Get()) caption->text = on ? "ON" : "OFF";
    };
    show(holdToRepeat, choices_.holdToRepeat);
    show(cameraShake, choices_.cameraShake);
    show(slowMotionFlashes, choices_.slowMotionFlashes);
    if (Text* label = uiScale.Get()) label->text = std::to_string(choices_.uiScalePercent) + "%";
}

}  // namespace tb
