#pragma once
// The keyboard as every build plays it: held keys become the named buttons and the
// "Horizontal" / "Vertical" axes through the one binding table (KeyBindings), Enter and
// keypad Enter are "Submit" (clicks the selected widget), each press once per hold. Keys come
// by USB HID code: the window's SDL scancodes are those codes, and the page maps the
// browser's key names to them (BrowserKeys).
#include "platform/Input.h"
#include "platform/KeyBindings.h"

namespace tb {

class GameKeys {
  public:
    explicit GameKeys(InputFeed& feed) : feed_(feed) {}

    // A key went down or up, by its code; repeats of a held key change nothing.
    void SetCode(int code, bool down);
    // The game controller's share of the axes (stick and d-pad), added to the keys'.
    void SetPadAxes(float horizontal, float vertical);
    // Lets go of every held key (focus lost: their release goes elsewhere).
    void ReleaseAll();

  private:
    bool ActionHeld(KeyAction action) const;
    void UpdateAxes();

    InputFeed& feed_;
    bool held_[keycode::kMax] = {};  // by key code
    float padHorizontal_ = 0.0f, padVertical_ = 0.0f;
    float horizontal_ = 0.0f, vertical_ = 0.0f;
};

}  // namespace tb
