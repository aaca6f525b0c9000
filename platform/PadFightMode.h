#pragma once
// Desktop adapter: tells the game controller's mapping whether the fight's own controls are
// on the screen (the fight is in play, no panel over it). Then the pad's face buttons fight;
// elsewhere, in the menus and on every panel, B goes back.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class PadFightMode : public Component {
  public:
    Ref<GameObject> controls;             // shown while the fight is in play
    std::vector<Ref<GameObject>> panels;  // any of them up: a menu, not the fight

    // Runs every frame: the fight is on while the controls are up and no panel is.
    void Update() override;
    // Runs when switched off and when destroyed: off the fight, B goes back again.
    void OnDisable() override;
    void OnDestroy() override;
    const char* TypeName() const override { return "PadFightMode"; }
};

}  // namespace tb
