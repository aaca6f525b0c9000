/*
 * Records which key codes are held and passes on only the resulting changes, as button presses,
 * releases and axis values on the feed. SetCode compares an action's state before and after a key
 * changes, so several keys bound to one action act as a single button. Actions without a button
 * name go to UpdateAxes, which combines them with the stored pad values.
 */
#include "platform/GameKeys.h"

#include <algorithm>
#include <iterator>

namespace tb {

namespace {

using namespace keycode;

bool IsSubmit(int code) {
    return code == kReturn || code == kKeypadEnter;
}

}  // namespace

void GameKeys::SetCode(int code, bool down) {
    // The range test must come before the array read; code 0 counts as no key.
    if (code <= 0 || code >= kMax || held_[code] == down) return;
    // Handled before the bindings are asked, so both Enter keys stay Submit whatever is bound to
    // them. With Enter held, pressing keypad Enter sends nothing, and Submit is released when the
    // last of the two goes up.
    if (IsSubmit(code)) {
        const bool before = held_[kReturn] || held_[kKeypadEnter];
        held_[code] = down;
        const bool after = held_[kReturn] || held_[kKeypadEnter];
        if (after && !before) feed_.PressButton(ui_input::kSubmit);
        if (before && !after) feed_.ReleaseButton(ui_input::kSubmit);
        return;
    }
    const std::optional<KeyAction> action = KeyBindings::Get().ActionOf(code);
    if (!action) {
        held_[code] = down;
        return;
    }
    const bool before = ActionHeld(*action);
    held_[code] = down;
    const bool after = ActionHeld(*action);
    const std::string_view button = KeyBindings::InputButton(*action);
    if (button.empty())
        UpdateAxes();
    else if (after && !before)
        feed_.PressButton(button);
    else if (before && !after)
        feed_.ReleaseButton(button);
}

bool GameKeys::ActionHeld(KeyAction action) const {
    for (const int k : KeyBindings::Get().Keys(action))
        if (k > 0 && k < kMax && held_[k]) return true;
    return false;
}

void GameKeys::SetPadAxes(float horizontal, float vertical) {
    padHorizontal_ = horizontal;
    padVertical_ = vertical;
    UpdateAxes();
}

void GameKeys::ReleaseAll() {
    // Buttons are released before held_ is cleared, since ActionHeld reads it. UpdateAxes comes
    // last, so it sees no keys and a zero pad and sends 0 for an axis that was not there.
    for (size_t i = 0; i < kKeyActionCount; ++i) {
        const auto action = static_cast<KeyAction>(i);
        const std::string_view button = KeyBindings::InputButton(action);
        if (!button.empty() && ActionHeld(action)) feed_.ReleaseButton(button);
    }
    if (held_[kReturn] || held_[kKeypadEnter]) feed_.ReleaseButton(ui_input::kSubmit);
    std::fill(std::begin(held_), std::end(held_), false);
    padHorizontal_ = padVertical_ = 0.0f;
    UpdateAxes();
}

void GameKeys::UpdateAxes() {
    // Keys, the d-pad and the stick add up, held to the axes' range.
    const auto axis = [this](KeyAction plus, KeyAction minus, float pad) {
        // Right held with the pad at 0.5 gives 1 - 0 + 0.5 = 1.5, held to 1; with both keys down
        // they cancel and the pad value remains.
        return std::clamp(
            static_cast<float>(ActionHeld(plus)) - static_cast<float>(ActionHeld(minus)) + pad,
            -1.0f, 1.0f);
    };
    const float h = axis(KeyAction::WalkRight, KeyAction::WalkLeft, padHorizontal_);
    const float v = axis(KeyAction::WalkUp, KeyAction::WalkDown, padVertical_);
    if (h != horizontal_) {
        horizontal_ = h;
        feed_.SetAxis("Horizontal", h);
    }
    if (v != vertical_) {
        vertical_ = v;
        feed_.SetAxis("Vertical", v);
    }
}

}  // namespace tb
