#pragma once
// The fighter record on every fighting model: health, stamina, the alive flag, the fighter it
// faces and the control intents. Whoever controls the fighter (keyboard reader here, touch
// controls, opponent AI) writes the intents; this component turns them into animation
// parameters, runs the stamina economy, keeps the fighter facing and spaced from its target
// and makes it lunge while an attack plays.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class HitReaction;

// Control scheme chosen by the match director.
enum class ControlSetUp { Keyboard = 0, Mobile = 1 };

class User_Stats : public Component {
  public:
    Ref<Animator> anim;             // own, taken at the first step
    AnimatorStateInfo stateInfo;    // layer-0 state, refreshed where used
    Ref<HitReaction> HIT_React;     // own, taken at the first step
    bool SetInput = false;          // keyboard control and scripted steps; set by the director
    bool SetStamina = true;         // run the stamina economy
    bool SetHealth = false;         // scene setting, not read
    bool InvertedControl = false;   // feed both axes with reversed signs
    Ref<GameObject> Target;         // the fighter faced; refreshed every physics step
    Ref<GameObject> UserCam;        // object carrying the fight camera rig
    Ref<GameObject> CameraTracker;  // point whose rotation the fight camera follows
    Ref<GameObject> CineTracker;    // camera placement for intro and end-of-round shots
    float DistanceToStay = 0.8f;
    float Speed = 0.0f;  // sideways intent, -1..1 -> "X"
    float Dir = 0.0f;    // forward intent, +1 toward the target -> "Y"
    bool Dodge = false;
    bool Block = false;
    bool Punch = false;
    bool Kick = false;
    int actionID = 0;  // last attack kind seen on the controller: 0 punch, 1 kick
    int styleID = 0;   // attack variation 0..4
    float Health = 100.0f;
    float Stamina = 100.0f;
    bool Alive = true;
    float staminaReductionValue = 0.0f;  // stamina spent per second while an attack plays

    // Runs once before the first step: takes own components and the first target.
    void Start() override;
    // Runs every frame: parameters, attack bookkeeping, playback speed, regeneration.
    void Update() override;
    // Runs every physics step: keyboard and scripted steps or turning, stamina, spacing,
    // target refresh.
    void FixedUpdate() override;
    const char* TypeName() const override { return "User_Stats"; }

    // Sets `Target` to the other side's fighting model under the roster's current indices.
    void RefreshTarget();

  private:
    void ReadKeyboard();
    void BackwardStep();
    void ForwardStep();
    void TurnTowardTarget();
    void RunStaminaEconomy();
    float SquaredDistanceToTarget() const;
};

}  // namespace tb
