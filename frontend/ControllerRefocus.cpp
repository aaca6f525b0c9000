#include "frontend/ControllerRefocus.h"

#include "platform/EventSystem.h"
#include "platform/Log.h"

namespace tb {

void ControllerRefocus::Update() {
    if (!Menu->ActiveInHierarchy()) return;
    EventSystem& events = EventSystem::Get();
    if (events.selectedObject != nullptr) return;
    Log::Debug("UI: Reselecting first input");
    events.SetSelectedGameObject(events.firstSelectedObject.Get());
}

}  // namespace tb
