#pragma once
// Keeps keyboard and gamepad navigation alive on a menu: while the menu is shown and nothing
// is selected (a click on the background clears the selection), the first selected object is
// selected again.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class ControllerRefocus : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> Menu;  // the menu to watch

    // Runs every frame: reselects the event system's first selected object when needed.
    void Update() override;
    const char* TypeName() const override { return "ControllerRefocus"; }
};

}  // namespace tb
