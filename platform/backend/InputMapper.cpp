#include "platform/backend/InputMapper.h"

namespace tb::backend {

namespace {

// Scancodes, so the keys sit in the same place on every layout.
struct KeyName {
    SDL_Scancode key;
    GameKey game;
};
constexpr KeyName kKeys[] = {
    {SDL_SCANCODE_LEFT, GameKey::Left},     {SDL_SCANCODE_RIGHT, GameKey::Right},
    {SDL_SCANCODE_UP, GameKey::Up},         {SDL_SCANCODE_DOWN, GameKey::Down},
    {SDL_SCANCODE_A, GameKey::A},           {SDL_SCANCODE_D, GameKey::D},
    {SDL_SCANCODE_W, GameKey::W},           {SDL_SCANCODE_S, GameKey::S},
    {SDL_SCANCODE_J, GameKey::Punch},       {SDL_SCANCODE_K, GameKey::Kick},
    {SDL_SCANCODE_L, GameKey::Block},       {SDL_SCANCODE_SPACE, GameKey::Dodge},
    {SDL_SCANCODE_U, GameKey::Combo},       {SDL_SCANCODE_T, GameKey::Tag},
    {SDL_SCANCODE_RETURN, GameKey::Submit}, {SDL_SCANCODE_KP_ENTER, GameKey::SubmitKeypad},
};

}  // namespace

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

int InputMapper::FingerSlot(SDL_FingerID id, bool allocate) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down && fingers_[i].id == id) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!fingers_[i].down) {
            fingers_[i].down = true;
            fingers_[i].id = id;
            return i;
        }
    return -1;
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
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return InputAction::None;
            if (!mouseDown_) {
                mouseDown_ = true;
                mousePosition_ = MousePixels(e.button.x, e.button.y);
                feed_.MouseDown(mousePosition_);
            }
            return InputAction::None;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return InputAction::None;
            mousePosition_ = MousePixels(e.motion.x, e.motion.y);
            feed_.MouseMove(mousePosition_);
            return InputAction::None;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return InputAction::None;
            if (mouseDown_) {
                mouseDown_ = false;
                mousePosition_ = MousePixels(e.button.x, e.button.y);
                feed_.MouseUp(mousePosition_);
            }
            return InputAction::None;

        case SDL_FINGERDOWN: {
            // Touchpads report fingers too, relative to the pad rather than the screen; the
            // pointer they move arrives as mouse events already.
            if (isTouchpad && isTouchpad(e.tfinger.touchId)) return InputAction::None;
            const int slot = FingerSlot(e.tfinger.fingerId, true);
            if (slot < 0) return InputAction::None;
            fingers_[slot].position = FingerPixels(e.tfinger.x, e.tfinger.y);
            feed_.TouchDown(slot, fingers_[slot].position);
            return InputAction::None;
        }
        case SDL_FINGERMOTION: {
            const int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot < 0) return InputAction::None;
            fingers_[slot].position = FingerPixels(e.tfinger.x, e.tfinger.y);
            feed_.TouchMove(slot, fingers_[slot].position);
            return InputAction::None;
        }
        case SDL_FINGERUP: {
            const int slot = FingerSlot(e.tfinger.fingerId, false);
            if (slot < 0) return InputAction::None;
            fingers_[slot].down = false;
            fingers_[slot].position = FingerPixels(e.tfinger.x, e.tfinger.y);
            feed_.TouchUp(slot, fingers_[slot].position);
            return InputAction::None;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e.key, e.type == SDL_KEYDOWN);
            return InputAction::None;
        default:
            return InputAction::None;
    }
}

void InputMapper::HandleKey(const SDL_KeyboardEvent& key, bool down) {
    const SDL_Scancode code = key.keysym.scancode;
    if (down && key.repeat == 0 &&
        (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK ||
         key.keysym.sym == SDLK_AC_BACK)) {
        feed_.Back();
        return;
    }
    for (const KeyName& k : kKeys)
        if (k.key == code) keys_.Set(k.game, down);
}

void InputMapper::ReleaseAll() {
    keys_.ReleaseAll();
    if (mouseDown_) {
        mouseDown_ = false;
        feed_.MouseUp(mousePosition_);
    }
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down) {
            fingers_[i].down = false;
            feed_.TouchUp(i, fingers_[i].position);
        }
}

}  // namespace tb::backend
