/*
 * Compares before writing, so SetActive runs only on frames where the two flags differ.
 */
#include "frontend/FollowActive.h"

namespace tb {

void FollowActive::LateUpdate() {
    const bool on = source->ActiveSelf();
    if (target->ActiveSelf() != on) target->SetActive(on);
}

}  // namespace tb
