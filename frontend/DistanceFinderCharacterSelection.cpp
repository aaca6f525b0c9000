#include "frontend/DistanceFinderCharacterSelection.h"

#include <cmath>
#include <string>

#include "frontend/CharacterSelection.h"
#include "frontend/ScrollGlide.h"
#include "platform/Input.h"
#include "platform/UIRect.h"

namespace tb {

float DistanceFinderCharacterSelection::DistanceToMiddle() const {
    const Vector2 d =
        ResolveLayout(gameObject).rect.Center() - ResolveLayout(secreenMid.Get()).rect.Center();
    return std::sqrt(d.x * d.x + d.y * d.y) / pixelsPerUnit;
}

std::optional<float> DistanceFinderCharacterSelection::TargetOfTag() const {
    for (int k = 1; k <= kCarouselSize; ++k)
        if (gameObject->tag == std::to_string(k)) return At(CarouselTable(), k - 1).stripValue;
    return std::nullopt;
}

void DistanceFinderCharacterSelection::Update() {
    // A run finds nothing to do unless a touch or the mouse was let go in the frame that starts
    // it, so runs are started only then: the same behaviour without a run every frame.
    const bool released = FirstTouchEnded() || Input::GetMouseButtonUp(0);
    if (released && DistanceToMiddle() < kSnapDistance) StartCoroutine(Snap(), "Snap");
    if (FirstTouchBegan() || Input::GetMouseButtonDown(0)) StopCoroutine("Snap");
}

Routine DistanceFinderCharacterSelection::Snap() {
    const std::optional<float> target = TargetOfTag();
    // A portrait without a carousel tag never snaps.
    if (!target) return {};
    return SnapOnRelease(sb, *target);
}

}  // namespace tb
