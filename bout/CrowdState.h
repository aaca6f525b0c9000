#pragma once
// One spectator: sets up its crowd animation once; the controller then plays on its own.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class CrowdState : public Component {
  public:
    Ref<Animator> Anim;  // own, taken at the first step
    int ID = 0;          // which crowd animation ("animID")
    bool Clap = false;
    bool Celeberate = false;

    // Runs once before the first step: writes "Clap", "animID" and "Celebrate".
    void Start() override;
    const char* TypeName() const override { return "CrowdState"; }
};

}  // namespace tb
