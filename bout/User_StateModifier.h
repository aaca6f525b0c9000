#pragma once
// Keeps a fighter's active ragdoll in step with its state: harder to knock over while it
// attacks, dead once the knock-out is settled.
#include "bout/User_Stats.h"
#include "platform/ActiveRagdoll.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class User_StateModifier : public Component {
  public:
    Ref<Animator> anim;
    Ref<User_Stats> US_Script;
    // The ragdoll's two parts: Puppet carries the alive/dead state, PuppetBehaviour the balance
    // settings. Either may be the same component; empty ones take the own object's ragdoll.
    Ref<ActiveRagdoll> Puppet;
    Ref<ActiveRagdoll> PuppetBehaviour;

    // Runs once before the first frame step: takes the own controller, record and ragdoll.
    void Start() override;
    // Runs every frame: writes the ragdoll's four settings.
    void Update() override;
    const char* TypeName() const override { return "User_StateModifier"; }
};

}  // namespace tb
