#pragma once
// Keeps the own object shown exactly while another one is: lets a picture drawn later (on top)
// follow a flag that a screen keeps on an earlier object, such as a level button's lock.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class FollowActive : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> source;
    Ref<GameObject> target;  // shown while `source` is; not the own object, which must stay on

    // Runs after the frame's changes: copies the flag.
    void LateUpdate() override;
    const char* TypeName() const override { return "FollowActive"; }
};

}  // namespace tb
