/*
 * Reads the first touch's phase and glides a scrollbar to its target after a touch or mouse
 * release.
 */
#include "frontend/ScrollGlide.h"

#include "platform/Input.h"

namespace tb {

bool FirstTouchEnded() {
    return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Ended;
}

bool FirstTouchBegan() {
    return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

Routine SnapOnRelease(Ref<Scrollbar> bar, float target) {
    if (FirstTouchEnded())
        for (float t = 0.0f; !GlideStep(*bar, target, t);)
            co_await NextFrame{};
    // After a touch glide this reads the button in the frame that glide ended, not the starting
    // one.
    if (Input::GetMouseButtonUp(0))
        for (float t = 0.0f; !GlideStep(*bar, target, t);)
            co_await NextFrame{};
}

}  // namespace tb
