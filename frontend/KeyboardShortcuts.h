#pragma once
// Desktop keys for the on-screen controls: a named input button ("Punch", "Block", ...) held
// down presses its on-screen button and letting go releases it, so the keyboard plays the touch
// scheme through exactly the bindings a thumb uses. The movement axes steer the joystick while
// no thumb is on it.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class Button;

class KeyboardShortcuts : public Component {
  public:
    struct Binding {
        std::string inputButton;  // named input button, e.g. "Punch", or "Back" for the back key
        Ref<GameObject> target;   // object carrying the on-screen Button
    };
    std::vector<Binding> bindings;
    bool steerJoystick = true;

    // Runs every frame, before the match director copies the joystick into the fighter.
    void Update() override;
    int ExecutionOrder() const override { return -100; }
    const char* TypeName() const override { return "KeyboardShortcuts"; }

  private:
    bool steering_ = false;
};

}  // namespace tb
