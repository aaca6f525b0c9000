#pragma once
// On every combo model: where thrown props strike this wrestler, and the direction the fight
// camera turns toward while a furniture attack on this wrestler is in progress. Relays the end
// of the furniture animation to the combo director.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class ChairTarget : public Component {
  public:
    // Registers the furniture clip's end event.
    ChairTarget();

    Ref<GameObject> chairTarget;   // point thrown props aim at and strike
    Ref<GameObject> cameraTarget;  // the fight camera's turn reference during the attack

    // Animation event at the end of the furniture animation: ends the attack.
    void AnimationComplete();
    const char* TypeName() const override { return "ChairTarget"; }
};

}  // namespace tb
