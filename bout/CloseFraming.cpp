/*
 * Narrows the camera's field of view after animation, in proportion to a curve on the pivot's
 * controller.
 */
#include "bout/CloseFraming.h"

#include "bout/AnimationNames.h"
#include "platform/Animator.h"

namespace tb {

void CloseFraming::LateUpdate() {
    const Animator* pivot = GetComponent<Animator>();
    if (!pivot || !pivot->IsEnabled()) return;
    const float close = pivot->GetFloat(anim::kClose);
    if (close <= 0.0f) return;
    Camera& cam = *camera;
    // From 45 with the curve at 0.5: 45 + (30 - 45) * 0.5 = 37.5.
    cam.fieldOfView += (closeFieldOfView - cam.fieldOfView) * close;
}

}  // namespace tb
