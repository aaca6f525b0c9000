/*
 * Feeds the active ragdoll on each frame from two sources found in Start: the animator's attacking
 * value sets the balance, and the fighter record's Alive flag sets the life state.
 */
#include "bout/User_StateModifier.h"

#include "bout/AnimationNames.h"
#include "bout/User_Stats.h"
#include "platform/ActiveRagdoll.h"
#include "platform/Animator.h"

namespace tb {

void User_StateModifier::Start() {
    anim = GetComponent<Animator>();
    US_Script = GetComponent<User_Stats>();
    if (Puppet == nullptr) Puppet = GetComponent<ActiveRagdoll>();
    if (PuppetBehaviour == nullptr) PuppetBehaviour = GetComponent<ActiveRagdoll>();
}

void User_StateModifier::Update() {
    const bool attacking = anim->GetFloat(anim::kAttacking) != 0.0f;
    ActiveRagdoll& behaviour = *PuppetBehaviour;
    behaviour.normalMode = RagdollMode::Kinematic;
    // Harder to knock over in the middle of an attack.
    behaviour.wakeUpOnStaticCollisions = attacking;
    behaviour.knockOutDistance = attacking ? 15.0f : 5.0f;
    // Derived afresh on each frame, so a fighter whose Alive turns true again gets the living
    // state back.
    Puppet->state = US_Script->Alive ? RagdollState::Alive : RagdollState::Dead;
}

}  // namespace tb
