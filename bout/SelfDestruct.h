#pragma once
// Destroys its object a fixed game time after the component first runs.
#include "platform/Component.h"

namespace tb {

class SelfDestruct : public Component {
  public:
    float selfdestruct_in = 4.0f;  // seconds; 0 keeps the object

    // Runs once before the first step: schedules the destroy.
    void Start() override;
    const char* TypeName() const override { return "SelfDestruct"; }
};

}  // namespace tb
