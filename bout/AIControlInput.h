#pragma once
// Plays the opponent by writing the same intents a human would into its fighter record: walks
// in to fighting distance, backs off when crowded and worn out, evades the player's attacks
// and otherwise attacks in a rhythm whose pause comes from the level tuning.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class User_Stats;

class AIControlInput : public Component {
  public:
    Ref<GameObject> Target;  // copied from the own record every frame
    float DistanceToKeep = 2.5f;
    float DistanceToRun = 10.0f;
    float DistanceToMoveBack = 2.0f;
    float DistanceToDodge = 0.5f;
    float PunchDelayTime = 0.3f;
    int randomNumber = 0;
    bool punched = false;  // an attack was chosen; waiting for RegainAttack
    bool blockDecided = false;
    int blockDecision = 0;
    int DirDecision = 0;   // movement after an attack: -1 or 0
    float Stamina = 0.0f;  // min(health, stamina) / max(health, stamina) of the own fighter
    AnimatorStateInfo stateInfo;
    Ref<User_Stats> AS_Scripts;  // own fighter record
    Ref<Animator> Anim;          // own controller

    // Runs once before the first step: takes the own record and controller.
    void Start() override;
    // Runs every frame while the match director has the AI enabled.
    void Update() override;
    const char* TypeName() const override { return "AIControlInput"; }

    // Delayed call "RegainAttack": arms the next attack and draws the after-attack movement.
    void RegainAttack();

  private:
    void Steer();
    void ChooseAttack();
};

}  // namespace tb
