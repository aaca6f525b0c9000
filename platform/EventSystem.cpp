/*
 * Keeps a list of the existing EventSystems and lets Get pick the newest usable one, so callers
 * hold no pointer to a particular one. Selection and the click sound belong to that instance, and
 * Start fills the selection only while it is empty.
 */
#include "platform/EventSystem.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/GameObject.h"

namespace tb {

namespace {

// Creation order; the last active one is current.
std::vector<Ref<EventSystem>>& Registry() {
    static auto* registry = new std::vector<Ref<EventSystem>>();
    return *registry;
}

}  // namespace

EventSystem::EventSystem() {
    Registry().emplace_back(this);
}

EventSystem& EventSystem::Get() {
    auto& all = Registry();
    // Entries that have become null go first, because the loop below dereferences each one.
    std::erase_if(all, [](const Ref<EventSystem>& e) { return e == nullptr; });
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        EventSystem* e = it->Get();
        if (e->gameObject != nullptr && e->IsEnabled() && e->gameObject->ActiveInHierarchy())
            return *e;
    }
    // Never destroyed; keeps selection queries harmless in scenes without an event system.
    static auto* standIn = new EventSystem();
    return *standIn;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    selectedObject = object;
}

void EventSystem::PlayClick() {
    AudioSource* source = clickSource.Get();
    if (clickSound == nullptr || source == nullptr || !source->IsEnabled() ||
        !source->gameObject->ActiveInHierarchy())
        return;
    source->PlayOneShot(clickSound);
}

void EventSystem::Start() {
    if (selectedObject == nullptr && firstSelectedObject != nullptr)
        SetSelectedGameObject(firstSelectedObject.Get());
}

}  // namespace tb
