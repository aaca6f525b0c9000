/*
 * Forwards a component's delayed calls and coroutines to the engine's scheduler, passing itself as
 * the owner, and keeps its animation event handlers itself. Switching it on or off is reported to
 * the engine.
 */
#include "platform/Component.h"

#include "platform/Engine.h"

namespace tb {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    // Setting the same state again must not notify the engine a second time.
    if (enabled_ == on) return;
    // Stored before the engine is told, so code run by that call already sees the new state from
    // IsEnabled.
    enabled_ = on;
    Engine::Get().OnEnabledChanged(this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> call) {
    // The zero rate marks a single call; InvokeRepeating passes its own rate through the same
    // path.
    Engine::Get().GetScheduler().ScheduleCall(this, name, delay, 0.0f, std::move(call));
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate,
                                std::function<void()> call) {
    Engine::Get().GetScheduler().ScheduleCall(this, name, delay, rate, std::move(call));
}

void Component::CancelInvoke(std::string_view name) {
    Engine::Get().GetScheduler().CancelCalls(this, name, false);
}
void Component::CancelInvoke() {
    // The final true selects all of this component's calls, so the name is left empty.
    Engine::Get().GetScheduler().CancelCalls(this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
    return Engine::Get().GetScheduler().HasCall(this, name);
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string_view name) {
    return Engine::Get().GetScheduler().StartRoutine(this, std::move(routine), name);
}
void Component::StopCoroutine(RoutineHandle handle) {
    Engine::Get().GetScheduler().StopRoutine(this, handle);
}
void Component::StopCoroutine(std::string_view name) {
    Engine::Get().GetScheduler().StopRoutines(this, name, false);
}
void Component::StopAllCoroutines() {
    Engine::Get().GetScheduler().StopRoutines(this, {}, true);
}

void Component::OnAnimationEvent(std::string name,
                                 std::function<void(const AnimationEvent&)> handler) {
    // Handlers add up: registering a name twice keeps both, and both run in registration order.
    eventHandlers_.emplace_back(std::move(name), std::move(handler));
}

bool Component::DeliverAnimationEvent(const AnimationEvent& event) {
    bool handled = false;
    for (auto& [name, handler] : eventHandlers_) {
        if (name != event.name) continue;
        // Set before the handler runs, so the result reports a matching name, not how the handler
        // fared.
        handled = true;
        Engine::Get().Guarded("animation event", this, [&] { handler(event); });
    }
    return handled;
}

}  // namespace tb
