#pragma once
// Desktop keys for the on-screen joystick: the movement axes go to `steer`, the scene's
// on-screen joystick, so the keyboard walks the wrestler through exactly the input a thumb
// gives. (The buttons' keys are KeyShortcuts on the buttons themselves.) A desktop adapter: the
// game's own folders know nothing of keys.
#include <functional>

#include "platform/Component.h"
#include "platform/Math.h"

namespace tb {

class KeyboardShortcuts : public Component {
  public:
    // Receives the axes as a direction of length at most 1, and zero once they are let go.
    std::function<void(const Vector3&)> steer;

    // Runs every frame, early: before the game reads its joystick.
    void Update() override;
    int ExecutionOrder() const override { return -100; }
    const char* TypeName() const override { return "KeyboardShortcuts"; }

  private:
    bool steering_ = false;
};

}  // namespace tb
