/*
 * Turns pointer events on one object into calls of the callbacks stored for that kind of event.
 * The four handler methods all end in Fire, which walks the entries in list order and runs each
 * match through Engine's Guarded, while HandledPointerEvents derives from the same entries which
 * events the object takes.
 */
#include "platform/EventTrigger.h"

#include <utility>

#include "platform/Engine.h"

namespace tb {

namespace {

unsigned KindOf(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerDown:
            return kPointerDownEvent;
        case EventTriggerType::Drag:
            return kDragEvent;
        case EventTriggerType::PointerUp:
            return kPointerUpEvent;
        case EventTriggerType::PointerClick:
            return kPointerClickEvent;
    }
    // A value outside the enum adds no bit.
    return 0;
}

}  // namespace

void EventTrigger::AddListener(EventTriggerType type,
                               std::function<void(const PointerEventData&)> callback) {
    triggers.push_back(Entry{type, std::move(callback)});
}

// Entries with an empty callback do not count, matching the test in Fire. Entries for Drag and
// PointerClick give 2 | 8 = 10.
unsigned EventTrigger::HandledPointerEvents() const {
    unsigned kinds = 0;
    for (const Entry& e : triggers)
        if (e.callback) kinds |= KindOf(e.eventID);
    return kinds;
}

void EventTrigger::Fire(EventTriggerType type, const PointerEventData& eventData) {
    // By index: a callback may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type && triggers[i].callback)
            Engine::Get().Guarded("UI event trigger", this,
                                  [&] { triggers[i].callback(eventData); });
}

void EventTrigger::OnPointerDown(const PointerEventData& e) {
    Fire(EventTriggerType::PointerDown, e);
}
void EventTrigger::OnDrag(const PointerEventData& e) {
    Fire(EventTriggerType::Drag, e);
}
void EventTrigger::OnPointerUp(const PointerEventData& e) {
    Fire(EventTriggerType::PointerUp, e);
}
void EventTrigger::OnPointerClick(const PointerEventData& e) {
    Fire(EventTriggerType::PointerClick, e);
}

}  // namespace tb
