#pragma once
// A runner of the run entrance, on every cut-scene model there. What it does at a marker of
// the route depends on its own tag, given by the director: the player's runner ("P1") moves
// the camera and starts the change of side, the opponent's ("E1") moves the camera and hands
// over to the bout; partners ("P2", "E2") only climb onto the apron.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class Victory : public Component {
  public:
    Ref<GameObject> entryPoint;  // where the player's or the opponent's runner climbs in
    Ref<GameObject> entrSecond;  // the same for the partner and the second opponent

    // Runs when the runner touches a marker's trigger volume.
    void OnTriggerEnter(Collider& other) override;
    const char* TypeName() const override { return "Victory"; }

    // At a "Stop" marker: onto the stairs.
    void PlaceObj();

  private:
    // The player's runner reached the ring: 5 s, the fade, 2 s, the opponent's side.
    Routine WaitForEntry();
    // The opponent's runner reached the ring: 5 s, then the bout.
    Routine WaitForGamePlay();
};

}  // namespace tb
