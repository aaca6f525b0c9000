/*
 * Copies three preset fields into the spectator's controller once, so changing the fields after
 * Start has no effect here.
 */
#include "bout/CrowdState.h"
#include "bout/AnimationNames.h"

namespace tb {

void CrowdState::Start() {
    Anim = GetComponent<Animator>();
    Anim->SetBool(anim::kClap, Clap);
    Anim->SetFloat(anim::kAnimID, static_cast<float>(ID));
    Anim->SetBool(anim::kCelebrate, Celeberate);
}

}  // namespace tb
