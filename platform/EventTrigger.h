#pragma once
// Binds pointer events of its object to callbacks set by the scene (the same events an
// IPointerHandler receives). Its presence also marks an object as wired for touch.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/EventSystem.h"

namespace tb {

enum class EventTriggerType { PointerDown, Drag, PointerUp, PointerClick };

class EventTrigger : public Component, public IPointerHandler {
  public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        std::function<void(const PointerEventData&)> callback;
    };
    std::vector<Entry> triggers;

    void AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> callback);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    // Only the kinds it has entries for, so an empty trigger blocks nothing.
    unsigned HandledPointerEvents() const override;
    const char* TypeName() const override { return "EventTrigger"; }

  private:
    void Fire(EventTriggerType type, const PointerEventData& eventData);
};

}  // namespace tb
