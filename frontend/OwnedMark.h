#pragma once
// The padlock on a wrestler's portrait in the carousel strip: shown while that wrestler is
// still for sale, gone once bought.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class OwnedMark : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    int position = 1;       // carousel position 1 to 11
    Ref<GameObject> badge;  // shown while the wrestler has a price

    // Runs every frame: the badge follows the stored price.
    void Update() override;
    const char* TypeName() const override { return "OwnedMark"; }
};

}  // namespace tb
