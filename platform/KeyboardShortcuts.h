#pragma once
// Desktop keys for the on-screen controls: a named input button ("Punch", "Block", ...) held
// down presses its on-screen button and letting go releases it, so the keyboard plays the touch
// scheme through exactly the bindings a thumb uses. The movement axes go to `steer`, the scene's
// on-screen joystick. A desktop adapter: the game's own folders know nothing of keys.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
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
    // Receives the axes as a direction of length at most 1, and zero once they are let go.
    std::function<void(const Vector3&)> steer;

    // Runs every frame, early: before the game reads its buttons and joystick.
    void Update() override;
    int ExecutionOrder() const override { return -100; }
    const char* TypeName() const override { return "KeyboardShortcuts"; }

  private:
    bool steering_ = false;
};

}  // namespace tb
