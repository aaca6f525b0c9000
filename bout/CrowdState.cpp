#include "bout/CrowdState.h"

namespace tb {

void CrowdState::Start() {
    Anim = GetComponent<Animator>();
    Anim->SetBool("Clap", Clap);
    Anim->SetFloat("animID", static_cast<float>(ID));
    Anim->SetBool("Celebrate", Celeberate);
}

}  // namespace tb
