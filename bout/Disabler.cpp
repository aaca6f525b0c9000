/*
 * Schedules a single delayed call at start that switches the component's own object off.
 */
#include "bout/Disabler.h"

#include "platform/GameObject.h"

namespace tb {

void Disabler::Start() {
    Invoke("Disabl", time, [this] { Disabl(); });
}

void Disabler::Disabl() {
    gameObject->SetActive(false);
}

}  // namespace tb
