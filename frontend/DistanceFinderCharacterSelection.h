#pragma once
// One portrait of the carousel's strip: when the player lets go while it lies in the middle of
// the screen, the strip snaps to it. The snap moves the strip only; the wrestler shown changes
// through the arrows. The object's tag "1" to "11" is its carousel position.
#include <optional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class Scrollbar;

class DistanceFinderCharacterSelection : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> secreenMid;  // marks the middle of the screen
    Ref<Scrollbar> sb;           // the strip's scrollbar
    // Reference pixels per unit of the strip: portraits closer than 3 units to the middle snap.
    float pixelsPerUnit = 20.0f;

    static constexpr float kSnapDistance = 3.0f;

    // Runs every frame: starts a snap near the middle, a new press stops running snaps.
    void Update() override;
    const char* TypeName() const override { return "DistanceFinderCharacterSelection"; }

    // Distance from the middle in strip units.
    float DistanceToMiddle() const;
    // The strip value of the own tag, when it is "1" to "11".
    std::optional<float> TargetOfTag() const;

  private:
    Routine Snap();
};

}  // namespace tb
