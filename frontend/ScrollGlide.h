#pragma once
// The glide every scrolled strip of the front end uses: each frame the bar moves toward its
// target by a factor that grows by the frame's game time from 0, so it starts slowly, speeds
// up and ends close to the target after about a second.
//
//   for (float t = 0.0f; !GlideStep(*bar, target, t);) co_await NextFrame{};
#include "platform/Scrollbar.h"
#include "platform/Time.h"

namespace tb {

// One frame of a glide; true when the glide is over (the factor reached 1).
inline bool GlideStep(Scrollbar& bar, float target, float& t) {
    bar.value = bar.value + (target - bar.value) * t;
    t += Time::deltaTime;
    return t >= 1.0f;
}

}  // namespace tb
