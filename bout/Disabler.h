#pragma once
// Switches its object off a fixed time after the component first runs (only once: an object
// switched on again later stays on).
#include "platform/Component.h"

namespace tb {

class Disabler : public Component {
  public:
    float time = 1.11f;  // seconds

    // Runs once before the first step: schedules "Disabl".
    void Start() override;
    const char* TypeName() const override { return "Disabler"; }

    // Delayed call "Disabl": switches the own object off.
    void Disabl();
};

}  // namespace tb
