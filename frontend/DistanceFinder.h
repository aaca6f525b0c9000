#pragma once
// One item of a horizontally scrolled list (the level map's strips): it is drawn full size in
// the middle of the view and smaller further out, and when the player lets go while it is in
// the middle, the list snaps to it. The object's tag "1" to "10" picks its snap value.
#include <optional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class Scrollbar;

class DistanceFinder : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> secreenMid;  // marks the middle of the list's view
    Ref<Scrollbar> sb;           // positions the list

    // Band width: a sixth of the screen width in pixels, taken at the first step.
    float screenWidth = 0.0f;
    // Time spent in each size band so far.
    float temp = 0.0f, temp1 = 0.0f, temp2 = 0.0f, temp3 = 0.0f;

    // Runs once when the item becomes active: the band width.
    void Start() override;
    // Runs every frame: size by band, snap on a release in the middle, a press stops snaps.
    void Update() override;
    const char* TypeName() const override { return "DistanceFinder"; }

    // Screen pixels from the middle of the view.
    float DistanceToMiddle() const;
    // The scroll value of the own tag, when it is "1" to "10".
    std::optional<float> TargetOfTag() const;

    Routine WaitforWhile();
};

}  // namespace tb
