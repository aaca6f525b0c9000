#pragma once
// Stand-in for a fighter's physical ragdoll: holds the settings the fighter's state writes
// every frame. It does not simulate; the bout reads its fields back.
#include "platform/Component.h"

namespace tb {

// How the ragdoll's muscles follow the animation when nothing hits it.
enum class RagdollMode { Active, Unmapped, Kinematic };
enum class RagdollState { Alive, Dead };

struct ActiveRagdollDef {
    RagdollMode normalMode = RagdollMode::Active;
    bool wakeUpOnStaticCollisions = true;
    float knockOutDistance = 5.0f;
    RagdollState state = RagdollState::Alive;
};

class ActiveRagdoll : public Component {
  public:
    ActiveRagdoll() = default;
    explicit ActiveRagdoll(const ActiveRagdollDef& def)
        : normalMode(def.normalMode),
          wakeUpOnStaticCollisions(def.wakeUpOnStaticCollisions),
          knockOutDistance(def.knockOutDistance),
          state(def.state) {}

    // Mode while not knocked about.
    RagdollMode normalMode = RagdollMode::Active;
    // Whether touching static scenery (ring posts, floor) wakes the ragdoll up.
    bool wakeUpOnStaticCollisions = true;
    // How far (metres) a body part may be pushed off its animated pose before it loses balance.
    float knockOutDistance = 5.0f;
    RagdollState state = RagdollState::Alive;

    const char* TypeName() const override { return "ActiveRagdoll"; }
};

}  // namespace tb
