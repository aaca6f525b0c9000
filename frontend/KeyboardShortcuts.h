#pragma once
// Desktop keys for the on-screen joystick: the movement axes steer it while no thumb is on it,
// so the keyboard walks the wrestler through exactly the input a thumb gives. (The buttons'
// keys are KeyShortcuts on the buttons themselves.)
#include "platform/Component.h"

namespace tb {

class KeyboardShortcuts : public Component {
  public:
    // Runs every frame, before the match director copies the joystick into the fighter.
    void Update() override;
    int ExecutionOrder() const override { return -100; }
    const char* TypeName() const override { return "KeyboardShortcuts"; }

  private:
    bool steering_ = false;
};

}  // namespace tb
