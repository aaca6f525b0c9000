#pragma once
// The start-up scene's one-time privacy notice: shown on the very first launch only, whether
// or not the player agrees; every later launch goes straight to the splash.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class PrivacyPolicy : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> privacyPolicy;  // the notice panel
    Ref<GameObject> splashScreen;   // the splash, hidden while the notice is up

    // Runs once when the start-up scene opens: notice on the first launch, else the splash.
    void Start() override;
    const char* TypeName() const override { return "PrivacyPolicy"; }

    // Agree button: hides the notice and shows the splash.
    void onclickAgree();
};

}  // namespace tb
