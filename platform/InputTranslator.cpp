/*
 * Turns raw finger, mouse and key events into calls on one InputFeed, keeping just enough state to
 * pair a press with its release. Fingers go through FingerSlot, which maps a platform id to a slot
 * index that the feed sees as the touch id. Key sorts codes into back, focus movement and game
 * keys, and one arrow press serves both of the last two. ReleaseAll uses the same state to end
 * whatever is still held.
 */
#include "platform/InputTranslator.h"

#include "platform/KeyBindings.h"

namespace tb {

namespace {

using namespace keycode;

// The focus keys; the arrows steer the axes as well.
const char* NavigationButton(int code, bool shift) {
    switch (code) {
        case kUp:
            return ui_input::kUp;
        case kDown:
            return ui_input::kDown;
        case kLeft:
            return ui_input::kLeft;
        case kRight:
            return ui_input::kRight;
        case kTab:
            return shift ? ui_input::kPrevious : ui_input::kNext;
        default:
            return nullptr;
    }
}

constexpr const char* kNavigationButtons[] = {ui_input::kUp,   ui_input::kDown,
                                              ui_input::kLeft, ui_input::kRight,
                                              ui_input::kNext, ui_input::kPrevious};

}  // namespace

// Held ids are searched before a free slot is taken, so a second down for the same finger keeps
// its slot. The lowest free index wins: with slots 0 and 1 held, lifting slot 0 gives the next
// finger 0 again, while the other stays 1.
int InputTranslator::FingerSlot(int64_t id, bool allocate) {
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

void InputTranslator::FingerDown(int64_t id, Vector2 at) {
    const int slot = FingerSlot(id, true);
    if (slot < 0) return;
    fingers_[slot].position = at;
    feed_.TouchDown(slot, at);
}

void InputTranslator::FingerMove(int64_t id, Vector2 at) {
    const int slot = FingerSlot(id, false);
    if (slot < 0) return;
    fingers_[slot].position = at;
    feed_.TouchMove(slot, at);
}

void InputTranslator::FingerUp(int64_t id, Vector2 at) {
    const int slot = FingerSlot(id, false);
    if (slot < 0) return;
    fingers_[slot].down = false;
    fingers_[slot].position = at;
    feed_.TouchUp(slot, at);
}

void InputTranslator::MouseDown(Vector2 at) {
    if (mouseDown_) return;
    mouseDown_ = true;
    mousePosition_ = at;
    feed_.MouseDown(at);
}

void InputTranslator::MouseMove(Vector2 at) {
    mousePosition_ = at;
    feed_.MouseMove(at);
}

void InputTranslator::MouseUp(Vector2 at) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    mousePosition_ = at;
    feed_.MouseUp(at);
}

bool InputTranslator::Key(int code, bool down, bool repeat, bool shift) {
    if (code == kEscape) {
        if (down && !repeat) feed_.Back();
        return true;
    }
    if (const char* button = NavigationButton(code, shift)) {
        if (!down) {
            // Shift may have changed while Tab was held: let go of both directions.
            feed_.ReleaseButton(button);
            if (code == kTab)
                feed_.ReleaseButton(button == ui_input::kNext ? ui_input::kPrevious
                                                              : ui_input::kNext);
        } else {
            // A held key repeats: each repeat is a fresh press.
            if (repeat) feed_.ReleaseButton(button);
            feed_.PressButton(button);
        }
        if (code == kTab) return true;
    }
    // Arrows get here too, after their focus press, because they also drive the axes. Codes
    // outside 0 to kMax - 1 stop here.
    if (code < 0 || code >= kMax) return false;
    const bool used = code == kReturn || code == kKeypadEnter ||
                      KeyBindings::Get().ActionOf(code).has_value() ||
                      NavigationButton(code, shift) != nullptr;
    // Repeats end here, so KeyDown and SetCode see a held key once, unlike the focus buttons
    // above.
    if (repeat) return used;
    if (down) feed_.KeyDown(code);
    keys_.SetCode(code, down);
    return used;
}

void InputTranslator::ReleaseAll() {
    for (const char* button : kNavigationButtons)
        feed_.ReleaseButton(button);
    keys_.ReleaseAll();
    if (mouseDown_) {
        mouseDown_ = false;
        feed_.MouseUp(mousePosition_);
    }
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i].down) {
            // The last known position stands in for the release event that will not come. Clearing
            // the flag also makes a late FingerUp for this finger find no slot and be dropped.
            fingers_[i].down = false;
            feed_.TouchUp(i, fingers_[i].position);
        }
}

}  // namespace tb
