#pragma once
// On the combo director's framing pivot: while its controller plays the close framing (the
// "Zoom" 2 state drives the float "Close" from 0 to 1 over its cross-fade) the fight camera
// narrows its field of view toward `closeFieldOfView`, so a scripted sequence fills the screen.
// Runs after the match director has set the fight's field of view for the frame.
#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class CloseFraming : public Component {
  public:
    Ref<Camera> camera;              // the fight camera
    float closeFieldOfView = 30.0f;  // degrees, at "Close" 1

    // Runs every frame after animation: blends the field of view by "Close".
    void LateUpdate() override;
    const char* TypeName() const override { return "CloseFraming"; }
};

}  // namespace tb
