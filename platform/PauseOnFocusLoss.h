#pragma once
// Desktop adapter: when the window loses focus, taps the pause button, as a player would before
// turning away, unless the pause panel is already up or the button is not shown.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class PauseOnFocusLoss : public Component {
  public:
    Ref<GameObject> pauseButton;  // carries the Button that opens the pause panel
    Ref<GameObject> pausePanel;

    // Runs when the object becomes active: takes the window's focus-lost hook.
    void OnEnable() override;
    const char* TypeName() const override { return "PauseOnFocusLoss"; }

    // What the hook does; a no-op while this component is switched off.
    void FocusLost();
};

}  // namespace tb
