#include "platform/web/PageInput.h"

#include <cstring>
#include <iterator>

namespace tb::web {

namespace {

// The window build's keys, by the browser's physical key codes (same place on every layout).
struct ButtonKey {
    const char* code;
    const char* button;
};
constexpr ButtonKey kButtonKeyTable[] = {
    {"KeyJ", "Punch"}, {"KeyK", "Kick"}, {"KeyL", "Block"},   {"Space", "Dodge"},
    {"KeyU", "Combo"}, {"KeyT", "Tag"},  {"Enter", "Submit"}, {"NumpadEnter", "Submit"},
};

bool Is(const EmscriptenKeyboardEvent& e, const char* code) {
    return std::strcmp(e.code, code) == 0;
}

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
    struct Axis {
        const char* code;
        bool PageInput::*held;
    };
    static constexpr Axis kAxes[] = {
        {"ArrowLeft", &PageInput::left_}, {"ArrowRight", &PageInput::right_},
        {"ArrowUp", &PageInput::up_},     {"ArrowDown", &PageInput::down_},
        {"KeyA", &PageInput::a_},         {"KeyD", &PageInput::d_},
        {"KeyW", &PageInput::w_},         {"KeyS", &PageInput::s_},
    };
    for (const Axis& axis : kAxes) {
        if (!Is(e, axis.code)) continue;
        this->*axis.held = down;
        UpdateAxes();
        return true;
    }
    for (int i = 0; i < kButtonKeys; ++i) {
        if (!Is(e, kButtonKeyTable[i].code)) continue;
        if (down && !heldButtons_[i]) {
            heldButtons_[i] = true;
            feed_.PressButton(kButtonKeyTable[i].button);
        } else if (!down && heldButtons_[i]) {
            heldButtons_[i] = false;
            feed_.ReleaseButton(kButtonKeyTable[i].button);
        }
        return true;
    }
    return false;
}

void PageInput::UpdateAxes() {
    const float h = static_cast<float>((right_ || d_) - (left_ || a_));
    const float v = static_cast<float>((up_ || w_) - (down_ || s_));
    if (h != horizontal_) {
        horizontal_ = h;
        feed_.SetAxis("Horizontal", h);
    }
    if (v != vertical_) {
        vertical_ = v;
        feed_.SetAxis("Vertical", v);
    }
}

void PageInput::ReleaseAll() {
    left_ = right_ = up_ = down_ = a_ = d_ = w_ = s_ = false;
    UpdateAxes();
    for (int i = 0; i < kButtonKeys; ++i)
        if (heldButtons_[i]) {
            heldButtons_[i] = false;
            feed_.ReleaseButton(kButtonKeyTable[i].button);
        }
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

static_assert(std::size(kButtonKeyTable) == 8);

}  // namespace tb::web
