#pragma once
// The back key (Escape on a desktop) leaves the screen for the first scene of the build.
#include "platform/Component.h"

namespace tb {

class ExitOut : public Component {
  public:
    // Runs every frame: a back key that went down this frame loads build index 0.
    void Update() override;
    const char* TypeName() const override { return "ExitOut"; }
};

}  // namespace tb
