/*
 * Passes the furniture clip's AnimationComplete event on to ComboManager, whose OnAttackComplete
 * ends the furniture attack.
 */
#include "attacks/ChairTarget.h"

#include "attacks/ComboManager.h"

namespace tb {

ChairTarget::ChairTarget() {
    OnAnimationEvent("AnimationComplete", [this](const AnimationEvent&) { AnimationComplete(); });
}

void ChairTarget::AnimationComplete() {
    ComboManager::cm_Instance->OnAttackComplete();
}

}  // namespace tb
