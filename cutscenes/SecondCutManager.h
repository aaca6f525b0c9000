#pragma once
// The dance entrance's director: the player's side dances under the caption "You", a fade
// covers the change to the opponent's side ("Opponent"), and the second fade hands over to the
// bout through the opening switch. Its cues come from the route of the opponent's placement
// point.
#include "cutscenes/EntranceDirector.h"

namespace tb {

class Text;

class SecondCutManager : public EntranceDirector {
  public:
    Ref<Text> text;  // the caption

    // Runs once when the dance entrance's root becomes active: the player side.
    void Start() override;
    const char* TypeName() const override { return "SecondCutManager"; }

    void YouEntry();
    // 0.5 s after the first step: the placement points set off on their routes.
    void WaitingForOn();
    // Cues of the route.
    void EnemyEntry();
    // 0.01 s after the second fade.
    void WaitForPlay() override;

  protected:
    float HandOverDelay() const override { return 0.01f; }
    const char* EntranceName() const override { return "dance"; }
};

}  // namespace tb
