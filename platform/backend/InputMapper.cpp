#include "platform/backend/InputMapper.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tb::backend {

namespace {

// Game controller buttons play the actions KeyBindings gives them; besides, A clicks the
// focused widget, Start is the back key and the d-pad moves the focus. Off the fight (menus,
// panels) B is the back key too, and plays nothing.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_LEFTSHOULDER == 9 &&
                  SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14,
              "KeyBindings numbers the pad buttons as SDL does");

const char* PadNavigation(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return ui_input::kUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return ui_input::kDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return ui_input::kLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return ui_input::kRight;
        default:
            return nullptr;
    }
}

// The stick's rest wobble, as a share of its travel.
constexpr float kStickDeadZone = 0.25f;

}  // namespace

InputMapper::InputMapper(InputFeed& feed) : feed_(feed) {
    KeyBindings::Get().PublishLabels(true);
}

void InputMapper::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth,
                                int pixelHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) return;
    scaleX_ = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
    scaleY_ = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    pixelWidth_ = static_cast<float>(pixelWidth);
    pixelHeight_ = static_cast<float>(pixelHeight);
}

Vector2 InputMapper::MousePixels(int x, int y) const {
    return {static_cast<float>(x) * scaleX_, static_cast<float>(y) * scaleY_};
}

Vector2 InputMapper::FingerPixels(float x, float y) const {
    return {x * pixelWidth_, y * pixelHeight_};
}

bool IsTouchpadDevice(SDL_TouchID device) {
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(device);
    return type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

InputAction InputMapper::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return InputAction::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ReleaseAll();
                return InputAction::FocusLost;
            }
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return InputAction::Resized;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return InputAction::Quit;
            return InputAction::None;
        case SDL_APP_WILLENTERBACKGROUND:
            ReleaseAll();
            return InputAction::FocusLost;

        // The mouse is a touch; SDL also turns touches into mouse events, which would double
        // every finger, so those are dropped here.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                translator_.MouseDown(MousePixels(e.button.x, e.button.y));
            return InputAction::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                translator_.MouseMove(MousePixels(e.motion.x, e.motion.y));
            return InputAction::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                translator_.MouseUp(MousePixels(e.button.x, e.button.y));
            return InputAction::None;

        case SDL_FINGERDOWN:
            // Touchpads report fingers too, relative to the pad rather than the screen; the
            // pointer they move arrives as mouse events already.
            if (isTouchpad && isTouchpad(e.tfinger.touchId)) return InputAction::None;
            translator_.FingerDown(e.tfinger.fingerId, FingerPixels(e.tfinger.x, e.tfinger.y));
            return InputAction::None;
        case SDL_FINGERMOTION:
            translator_.FingerMove(e.tfinger.fingerId, FingerPixels(e.tfinger.x, e.tfinger.y));
            return InputAction::None;
        case SDL_FINGERUP:
            translator_.FingerUp(e.tfinger.fingerId, FingerPixels(e.tfinger.x, e.tfinger.y));
            return InputAction::None;

        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN);
            return InputAction::None;

        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandlePadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return InputAction::None;
        case SDL_CONTROLLERAXISMOTION:
            HandlePadAxis(e.caxis.axis, e.caxis.value);
            return InputAction::None;
        case SDL_CONTROLLERDEVICEADDED:
            return InputAction::PadAdded;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Its buttons will never come up: let go of them, and pause as a lost focus does.
            ReleaseAll();
            return InputAction::PadRemoved;
        default:
            return InputAction::None;
    }
}

void InputMapper::HandleKey(const SDL_KeyboardEvent& key, bool down) {
    // Android's back key is Escape.
    const int code = key.keysym.scancode == SDL_SCANCODE_AC_BACK || key.keysym.sym == SDLK_AC_BACK
                         ? keycode::kEscape
                         : static_cast<int>(key.keysym.scancode);
    translator_.Key(code, down, key.repeat != 0, (key.keysym.mod & KMOD_SHIFT) != 0);
}

void InputMapper::HandlePadButton(Uint8 button, bool down) {
    if (button >= SDL_CONTROLLER_BUTTON_MAX || padHeld_[button] == down) return;
    padHeld_[button] = down;
    if (button == SDL_CONTROLLER_BUTTON_START) {
        if (down) feed_.Back();
        return;
    }
    if (down) feed_.PadDown(button);
    // What a press meant is kept to its release: a B that went back releases nothing, and a
    // kick held as a panel opens still lets go.
    if (button == SDL_CONTROLLER_BUTTON_B && (down ? !Input::fightControls : padBack_)) {
        padBack_ = down;
        if (down) feed_.Back();
        return;
    }
    if (const char* nav = PadNavigation(button)) {
        if (down)
            feed_.PressButton(nav);
        else
            feed_.ReleaseButton(nav);
        UpdateAxes();
        return;
    }
    if (button == SDL_CONTROLLER_BUTTON_A) {
        if (down)
            feed_.PressButton(ui_input::kSubmit);
        else
            feed_.ReleaseButton(ui_input::kSubmit);
    }
    for (size_t i = 0; i < kKeyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        const std::string_view name = KeyBindings::InputButton(action);
        if (KeyBindings::Get().Pad(action) != button || name.empty()) continue;
        if (down)
            feed_.PressButton(name);
        else
            feed_.ReleaseButton(name);
    }
}

void InputMapper::HandlePadAxis(Uint8 axis, Sint16 value) {
    float v = static_cast<float>(value) / 32767.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    if (std::fabs(v) < kStickDeadZone) v = 0.0f;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        stickX_ = v;
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        stickY_ = -v;  // the stick's y grows downward; "Vertical" grows up
    else
        return;
    UpdateAxes();
}

void InputMapper::UpdateAxes() {
    const auto pad = [this](KeyAction a) {
        const int b = KeyBindings::Get().Pad(a);
        return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && padHeld_[b] ? 1.0f : 0.0f;
    };
    translator_.Keys().SetPadAxes(pad(KeyAction::WalkRight) - pad(KeyAction::WalkLeft) + stickX_,
                                  pad(KeyAction::WalkUp) - pad(KeyAction::WalkDown) + stickY_);
}

void InputMapper::ReleaseAll() {
    for (size_t b = 0; b < std::size(padHeld_); ++b)
        if (padHeld_[b]) HandlePadButton(static_cast<Uint8>(b), false);
    stickX_ = stickY_ = 0.0f;
    translator_.ReleaseAll();
}

}  // namespace tb::backend
