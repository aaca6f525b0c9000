#pragma once
// A button's press animation: the press shrinks it to `factor` of its size, then it grows by
// `speed` each physics step until it is back to full size. The menus' own, bound to a click;
// it stands still while game time does, so the HUD's buttons over a frozen bout use the
// engine's PressAnimation instead.
#include "platform/Component.h"

namespace tb {

class ButtonAnimation : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    float factor = 0.5f;  // scale a press shrinks to
    float speed = 1.15f;  // growth factor per physics step

    // Runs when the button becomes active: remembers its full size.
    void OnEnable() override;
    // Runs every physics step: grows the button back after a press.
    void FixedUpdate() override;
    const char* TypeName() const override { return "ButtonAnimation"; }

    // Press binding: starts the animation.
    void Go();
    bool IsAnimating() const { return GO; }

  private:
    float initial_size_x = 1.0f;
    float initial_size_y = 1.0f;
    bool GO = false;
};

}  // namespace tb
