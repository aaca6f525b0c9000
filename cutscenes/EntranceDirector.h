#pragma once
// What the three entrance directors share: the cut-scene models of both sides, their
// placement points and the fade overlay, with the placements each director makes at a change
// of side. Models are picked by the stored choices: players by index ("PlayerID", "S_Player"),
// opponents by object name ("Enemy1", "Enemy2").
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

// Gives `model` the point's position, then its rotation, and shows it.
void PlaceAt(const Ref<GameObject>& model, const Ref<GameObject>& point);
// The same, rotation first.
void TurnAndPlaceAt(const Ref<GameObject>& model, const Ref<GameObject>& point);

class EntranceDirector : public Component {
  public:
    std::vector<Ref<GameObject>> Enemy;   // every opponent model of the entrance
    std::vector<Ref<GameObject>> Player;  // every player model, by wrestler index
    Ref<GameObject> EP1;                  // the second opponent's placement point
    Ref<GameObject> EP2;                  // the opponent's
    Ref<GameObject> PP1;                  // the partner's
    Ref<GameObject> PP2;                  // the player's
    Ref<GameObject> fade;                 // overlay shown for 3 s around a change of side
    int count = 0;                        // fades so far

    // "Players" 1 is a single bout; every other value is a tag team.
    static bool SingleBout();
    // The player's model ("PlayerID") and the partner's ("S_Player").
    Ref<GameObject> PlayerModel() const;
    Ref<GameObject> PartnerModel() const;

    // A cue: shows the overlay for 3 s; the second fade hands over to the bout a moment later.
    void Fade();
    // 3 s after each fade: the overlay goes.
    void Wait();
    // After the second fade: the bout.
    virtual void WaitForPlay() = 0;

  protected:
    // Seconds from the second fade to the hand-over, and the entrance's name in the trace.
    virtual float HandOverDelay() const = 0;
    virtual const char* EntranceName() const = 0;

    static void HideAll(const std::vector<Ref<GameObject>>& models);
    // The player side of the car and dance entrances: the player at PP2, in a tag team the
    // partner at PP1; every opponent hidden.
    void PlacePlayerSide();
    // The opponent side of the car entrance: "Enemy1" at EP2, in a tag team "Enemy2" at EP1;
    // every other model hidden.
    void PlaceOpponentSide();
};

}  // namespace tb
