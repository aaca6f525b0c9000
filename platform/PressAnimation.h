#pragma once
// The press a button shows: it shrinks to `factor` of its size, then grows by `speed` every
// 0.02 s until it is back at its own size. The steps count unscaled time, so a button on a
// frozen pause or result panel animates too. A Button plays it on every press: a thumb, the
// key that stands for it, Enter on the focused one. The menus keep the game's own
// ButtonAnimation, which counts physics steps and plays on a click.
//
//   button->AddComponent<PressAnimation>();              // halves, back in six steps
//   button->AddComponent<PressAnimation>({.factor = 0.8f});
#include "platform/Component.h"
#include "platform/Math.h"

namespace tb {

struct PressAnimationDef {
    float factor = 0.5f;  // the scale a press shrinks to
    float speed = 1.15f;  // growth factor per step
};

class PressAnimation : public Component {
  public:
    static constexpr float kStep = 0.02f;  // seconds of unscaled time per growth step

    PressAnimation() = default;
    explicit PressAnimation(const PressAnimationDef& def) : factor(def.factor), speed(def.speed) {}

    float factor = 0.5f;
    float speed = 1.15f;

    // Starts the animation from the shrunken size.
    void Go();
    bool IsAnimating() const { return going_; }

    // Runs when the button becomes active: remembers its own size.
    void OnEnable() override;
    // Runs when it is switched off: back to its own size at once.
    void OnDisable() override;
    // Runs every frame: the growth steps due in this frame's unscaled time.
    void Update() override;
    const char* TypeName() const override { return "PressAnimation"; }

  private:
    void Step();

    Vector2 rest_{1.0f};
    bool going_ = false;
    double due_ = 0.0;  // unscaled seconds not yet stepped
};

}  // namespace tb
