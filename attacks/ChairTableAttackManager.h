#pragma once
// On every combo model: the furniture in this wrestler's hands and the throw. The attacker's
// furniture clips raise the lift, the aim and the release; the frame step then steers the
// thrown copy at the victim and deals the strike when it arrives.
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class ChairTableAttackManager : public Component {
  public:
    // Registers the furniture clips' animation events.
    ChairTableAttackManager();

    Prefab brokerChair;             // broken chair, placed where a thrown chair strikes
    Ref<GameObject> Chair1;         // chair in hand: lifting pose
    Ref<GameObject> Chair2;         // chair in hand: throwing pose
    Prefab throwingObjChairPrefab;  // thrown chair: rigid body, tag "Chair"
    Prefab iRonStandBrokable;       // broken table, placed where a thrown table strikes
    Ref<GameObject> Table1;
    Ref<GameObject> Table2;
    Prefab throwingObjTablePrefab;  // tag "Table"
    Ref<GameObject> Stair1;
    Ref<GameObject> Stair2;
    Prefab throwingObjStairPrefab;  // tag "Stair"
    bool isChairMoving = false;     // a thrown copy is in flight
    Ref<GameObject> b_Chair;        // the last broken copy made
    Ref<GameObject> gm;             // the thrown copy of the current attack
    Ref<GameObject> vfx;            // the last hit effect made
    // Off (a player's choice): the strike does not slow time down; game time runs as before.
    bool slowMotion = true;

    // Push on the thrown copy, along its own forward axis, every frame of its flight.
    static constexpr float kThrowForce = 35.0f;
    // The copy strikes once it is this close to the victim's target point.
    static constexpr float kStrikeDistance = 0.4f;

    // Runs once before the first step: nothing in hand, nothing in flight.
    void Start() override;
    // Runs every frame: steers the copy in flight and deals the strike when it arrives.
    void Update() override;
    const char* TypeName() const override { return "ChairTableAttackManager"; }

    // --- Animation events of the attacker's furniture clips ---------------------------------
    void OnChairPickUp();
    void ChairPicked();
    void InitializingObject();

    // --- Delayed calls by name ---------------------------------------------------------------
    // Normal speed again after the player's throw; the thrown prop lies where its copy landed.
    void WaitForFallDown();
    // Normal speed again after the opponent's throw.
    void WaitForFallDown2();

  private:
    void Strike(GameObject& target);
};

}  // namespace tb
