/*
 * Schedules its object's destruction once, unless the delay is zero.
 */
#include "bout/SelfDestruct.h"

#include "platform/Engine.h"

namespace tb {

void SelfDestruct::Start() {
    if (selfdestruct_in != 0.0f) Destroy(gameObject, selfdestruct_in);
}

}  // namespace tb
