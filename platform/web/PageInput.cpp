#include "platform/web/PageInput.h"

#include <cstring>

namespace tb::web {

namespace {

// By the browser's physical key codes (the same place on every layout).
struct KeyName {
    const char* code;
    GameKey game;
};
constexpr KeyName kKeys[] = {
    {"ArrowLeft", GameKey::Left}, {"ArrowRight", GameKey::Right},
    {"ArrowUp", GameKey::Up},     {"ArrowDown", GameKey::Down},
    {"KeyA", GameKey::A},         {"KeyD", GameKey::D},
    {"KeyW", GameKey::W},         {"KeyS", GameKey::S},
    {"KeyJ", GameKey::Punch},     {"KeyK", GameKey::Kick},
    {"KeyL", GameKey::Block},     {"Space", GameKey::Dodge},
    {"KeyU", GameKey::Combo},     {"KeyT", GameKey::Tag},
    {"Enter", GameKey::Submit},   {"NumpadEnter", GameKey::SubmitKeypad},
};

bool Is(const EmscriptenKeyboardEvent& e, const char* code) {
    return std::strcmp(e.code, code) == 0;
}

// The interface focus keys, as in the window build; the arrows steer the axes as well.
const char* NavigationButton(const EmscriptenKeyboardEvent& e) {
    if (Is(e, "ArrowUp")) return ui_input::kUp;
    if (Is(e, "ArrowDown")) return ui_input::kDown;
    if (Is(e, "ArrowLeft")) return ui_input::kLeft;
    if (Is(e, "ArrowRight")) return ui_input::kRight;
    if (Is(e, "Tab")) return e.shiftKey ? ui_input::kPrevious : ui_input::kNext;
    return nullptr;
}

constexpr const char* kNavigationButtons[] = {ui_input::kUp,   ui_input::kDown,
                                              ui_input::kLeft, ui_input::kRight,
                                              ui_input::kNext, ui_input::kPrevious};

}  // namespace

int PageInput::FingerSlot(long id, bool allocate) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down && fingers_[i].id == id) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!fingers_[i].down) {
            fingers_[i].id = id;
            return i;
        }
    return -1;
}

void PageInput::Touch(int eventType, const EmscriptenTouchEvent& e) {
    for (int t = 0; t < e.numTouches; ++t) {
        const EmscriptenTouchPoint& p = e.touches[t];
        if (!p.isChanged) continue;
        const Vector2 at{static_cast<float>(p.clientX) * scale_,
                         static_cast<float>(p.clientY) * scale_};
        const bool starts = eventType == EMSCRIPTEN_EVENT_TOUCHSTART;
        const int slot = FingerSlot(p.identifier, starts);
        if (slot < 0) continue;
        Finger& f = fingers_[slot];
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                f.down = true;
                f.position = at;
                feed_.TouchDown(slot, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                f.position = at;
                feed_.TouchMove(slot, at);
                break;
            default:  // end, cancel
                f.down = false;
                feed_.TouchUp(slot, at);
                break;
        }
    }
}

void PageInput::Mouse(int eventType, const EmscriptenMouseEvent& e) {
    const Vector2 at{static_cast<float>(e.clientX) * scale_,
                     static_cast<float>(e.clientY) * scale_};
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e.button != 0) return;
            mouseDown_ = true;
            mousePosition_ = at;
            feed_.MouseDown(at);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            mousePosition_ = at;
            feed_.MouseMove(at);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e.button != 0 || !mouseDown_) return;
            mouseDown_ = false;
            feed_.MouseUp(at);
            break;
        default:
            break;
    }
}

bool PageInput::Key(int eventType, const EmscriptenKeyboardEvent& e) {
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    if (Is(e, "Escape")) {
        if (down && !e.repeat) feed_.Back();
        return true;
    }
    if (const char* nav = NavigationButton(e)) {
        if (!down) {
            // Shift may have changed while Tab was held: let go of both directions.
            feed_.ReleaseButton(nav);
            if (Is(e, "Tab"))
                feed_.ReleaseButton(nav == ui_input::kNext ? ui_input::kPrevious : ui_input::kNext);
        } else {
            if (e.repeat) feed_.ReleaseButton(nav);  // a held key repeats: each is a fresh press
            feed_.PressButton(nav);
        }
        if (Is(e, "Tab")) return true;
    }
    for (const KeyName& k : kKeys) {
        if (!Is(e, k.code)) continue;
        keys_.Set(k.game, down);
        return true;
    }
    return false;
}

void PageInput::ReleaseAll() {
    keys_.ReleaseAll();
    for (const char* button : kNavigationButtons)
        feed_.ReleaseButton(button);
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

}  // namespace tb::web
