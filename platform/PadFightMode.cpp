/*
 * Sets the shared Input::fightControls flag on each update: true only while controls is active and
 * no listed panel is, and false again on disable or destroy.
 */
#include "platform/PadFightMode.h"

#include "platform/Input.h"

namespace tb {

void PadFightMode::Update() {
    bool fight = controls != nullptr && controls->ActiveInHierarchy();
    for (const Ref<GameObject>& panel : panels)
        if (panel != nullptr && panel->ActiveInHierarchy()) fight = false;
    Input::fightControls = fight;
}

void PadFightMode::OnDisable() {
    Input::fightControls = false;
}

void PadFightMode::OnDestroy() {
    Input::fightControls = false;
}

}  // namespace tb
