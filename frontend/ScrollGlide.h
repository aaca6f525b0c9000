#pragma once
// The glide every scrolled strip of the front end uses: each frame the bar moves toward its
// target by a factor that grows by the frame's game time from 0, so it starts slowly, speeds
// up and ends close to the target after about a second. And the snap of a strip's item when
// the player lets go of the screen.
//
//   for (float t = 0.0f; !GlideStep(*bar, target, t);) co_await NextFrame{};
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Scrollbar.h"
#include "platform/Time.h"

namespace tb {

// One frame of a glide; true when the glide is over (the factor reached 1).
inline bool GlideStep(Scrollbar& bar, float target, float& t) {
    bar.value = bar.value + (target - bar.value) * t;
    t += Time::deltaTime;
    return t >= 1.0f;
}

// The first touch ended / began this frame.
bool FirstTouchEnded();
bool FirstTouchBegan();

// The snap of an item after a release: when the first touch has just ended, glide to the
// target; then, when the mouse button went up in the current frame, glide to it (again).
// Started in the frame of a release; a run started in any other frame ends at once.
Routine SnapOnRelease(Ref<Scrollbar> bar, float target);

}  // namespace tb
