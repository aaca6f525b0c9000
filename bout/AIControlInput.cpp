/*
 * Turns the state of two fighters into intents (Speed, Dir, Punch, Kick, Block, Dodge) written to
 * the own record. Steering looks at distance first, then at the target's attacks, and goes on to
 * choose an attack when neither has settled the frame. The flag `punched` links frames: choosing
 * an attack sets it, and the delayed RegainAttack clears it. Start has to run before Update, which
 * dereferences the record and controller fetched there.
 */
#include "bout/AIControlInput.h"

#include "bout/AnimationNames.h"
#include "bout/ComboRecord.h"
#include "bout/User_Stats.h"
#include "platform/Random.h"
#include "state/HealthManagerAccordingLevel.h"

namespace tb {

namespace {

// Fighting models always carry a record; a target without one stops the step.
User_Stats& RecordOf(const Ref<GameObject>& fighter) {
    User_Stats* stats = fighter->GetComponent<User_Stats>();
    if (!stats) throw MissingReference("AI: target " + fighter->name + " has no User_Stats");
    return *stats;
}

Animator& ControllerOf(const Ref<GameObject>& fighter) {
    Animator* anim = fighter->GetComponent<Animator>();
    if (!anim) throw MissingReference("AI: target " + fighter->name + " has no Animator");
    return *anim;
}

}  // namespace

void AIControlInput::Start() {
    AS_Scripts = GetComponent<User_Stats>();
    Anim = GetComponent<Animator>();
    randomNumber = 0;
}

void AIControlInput::Update() {
    User_Stats& own = *AS_Scripts;
    Target = own.Target;
    if (!(own.Health > 0.0f)) return;

    // While the controller is busy or a blow has just landed, steering is skipped and the intents
    // keep their last values.
    if (Anim->GetFloat(anim::kBusy) == 0.0f && !ComboRecord::record_Instance->forEnemyReaction)
        Steer();

    // Seen by the next frame's steering.
    Stamina = own.Health >= own.Stamina ? own.Stamina / own.Health : own.Health / own.Stamina;
}

void AIControlInput::Steer() {
    User_Stats& own = *AS_Scripts;
    const Vector3 d = gameObject->Position() - Target->Position();
    const float d2 = glm::dot(d, d);

    // Compares squares to avoid a root: the default distance 2.5 gives a limit of 6.25.
    if (d2 > DistanceToKeep * DistanceToKeep) {
        // Stamina 0 makes the ratio infinite: still walks in.
        if (own.Health / own.Stamina > 0.3f) {
            own.Speed = 0.0f;
            own.Dir = 1.0f;
        }
        own.Punch = false;
        own.Kick = false;
        return;
    }

    // This limit is already squared, so it means about 0.77 units.
    if (d2 < 0.6f) {
        own.Speed = 0.0f;
        own.Dir = -1.0f;
        own.Punch = own.Kick = own.Block = own.Dodge = false;
        // Uses the ratio stored by the previous frame: health 80 and stamina 20 give 0.25, so it
        // returns here.
        if (Stamina <= 0.3f) return;  // worn out: only back off
    }

    const User_Stats& target = RecordOf(Target);
    if (target.Punch || target.Kick) {
        if (target.Punch) {
            own.Speed = -1.0f;
            own.Dir = 0.0f;
            own.Dodge = false;
        }
        // Runs second, so a target with both flags set is handled as a kick.
        if (target.Kick) {
            own.Speed = 0.0f;
            own.Dir = -1.0f;
            own.Dodge = true;
        }
        return;
    }

    ChooseAttack();
    own.Dodge = false;
    own.Speed = own.Dir = static_cast<float>(DirDecision);
}

void AIControlInput::ChooseAttack() {
    User_Stats& own = *AS_Scripts;
    // Once RegainAttack clears the flag, the next pass cancels calls still pending before it
    // chooses again, so a leftover cannot re-arm the new attack early.
    if (punched)
        Invoke("RegainAttack", HealthManagerAccordingLevel::h_Instance->delayTime,
               [this] { RegainAttack(); });
    else
        CancelInvoke("RegainAttack");

    if (own.Health > 15.0f) {
        const User_Stats& target = RecordOf(Target);
        const bool targetAttacking = ControllerOf(Target).GetFloat(anim::kAttacking) != 0.0f;
        if (target.Block || target.Dodge) {
            if (targetAttacking) {
                own.Kick = own.Punch = own.Block = false;
                Anim->SetTrigger(anim::kReset);
            } else if (!punched) {
                // A kick breaks the guard.
                own.Kick = true;
                own.Punch = false;
                own.Block = false;
                punched = true;
            } else {
                own.Kick = own.Punch = own.Block = false;
            }
        } else if (targetAttacking) {
            own.Kick = own.Punch = own.Block = false;
        } else if (punched) {
            own.Kick = own.Punch = own.Block = false;
        } else {
            // The upper bound is excluded: 0 kicks, 1 and 2 punch, so one attack in three is a
            // kick.
            const int r = Random::Range(0, 3);
            own.Kick = r == 0;
            own.Punch = r != 0;
            own.Block = false;
            punched = true;
        }
    } else {
        // A badly hurt opponent only kicks.
        if (punched) {
            // Block is left as it was in this low-health branch.
            own.Kick = own.Punch = false;
        } else {
            own.Kick = true;
            own.Punch = false;
            punched = true;
        }
    }
}

void AIControlInput::RegainAttack() {
    punched = false;
    // Draws -1 or 0, which Steer then writes to both Speed and Dir.
    DirDecision = Random::Range(-1, 1);
}

}  // namespace tb
