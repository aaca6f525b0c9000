#pragma once
// On the exit point (a solid collider in the ring's corner): a fighter that touches it is put on
// the return point (the exit point's first child), and the re-entry walk brings the two back
// together: both are swapped for their combo models, one waits at `target` while the other
// walks to it, and once the two meet the fight resumes on the fighting models.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class Entery : public Component {
  public:
    bool isComboOnExitPoint = false;
    bool playerOnExit = false;
    bool enemyOnExit = false;
    bool enemyCenterTarget = true;   // the opponent's combo model has reached `target`
    bool playerCenterTarget = true;  // the player's combo model has reached `target`
    Ref<GameObject> target;          // the point the walk heads for

    // The walk ends once the combo models are closer than this.
    static constexpr float kMeetDistance = 1.2f;
    // A combo model this close to `target` has reached it.
    static constexpr float kReachDistance = 0.8f;

    // Runs once before the first step: no walk recorded, both centre flags set.
    void Start() override;
    const char* TypeName() const override { return "Entery"; }

    // A walk in which the opponent's combo model walks (the player came back in).
    void EntryForPlayer();
    // A walk in which the player's combo model walks (the opponent came back in).
    void EntryForEnemy();
    // Repeating delayed call: one poll of the walk.
    void TargetFinder();
    // Delayed call 4 s after a walk ends.
    void DelayForHammerRegain();

    // Physics contact with the exit point: the fighter goes to the return point and, in free
    // fighting, its re-entry walk starts.
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void StartPolling();
    // The re-entry walk is the cue's answer only while the two fight freely.
    static bool CanStartWalk();
};

}  // namespace tb
