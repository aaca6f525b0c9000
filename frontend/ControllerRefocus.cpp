#include "frontend/ControllerRefocus.h"

#include "platform/EventSystem.h"
#include "platform/Log.h"

namespace tb {

void ControllerRefocus::Update() {
    if (!Menu->ActiveInHierarchy()) return;
    EventSystem& events = EventSystem::Get();
    // Nothing to fall back on: nothing to say either, frame after frame.
    if (events.selectedObject != nullptr || events.firstSelectedObject == nullptr) return;
    Log::Debug("UI: Reselecting first input");
    events.SetSelectedGameObject(events.firstSelectedObject.Get());
}

}  // namespace tb
