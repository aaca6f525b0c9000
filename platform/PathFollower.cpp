/*
 * Moves an object along a list of waypoints by a distance budget per frame, announcing each
 * waypoint as it is reached. PathSystem::PlatformUpdate calls PathStep on each registered, enabled
 * follower; PathStep spends the budget over as many waypoints as it covers and hands each arrival
 * to Arrive. Arrive runs event handlers and the onWaypoint callback, which may edit the path,
 * disable the follower or destroy it, so PathStep checks its state again after each arrival.
 */
#include "platform/PathFollower.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace tb {

namespace {
// Within this distance the object counts as standing on its target, which also keeps toTarget from
// being divided by nearly zero.
constexpr float kArriveEpsilon = 1e-5f;
}

PathFollower::PathFollower() : PathFollower(PathFollowerDef{}) {}

PathFollower::PathFollower(const PathFollowerDef& def)
    : waypoints(def.waypoints),
      speed(def.speed),
      loop(def.loop),
      orientToPath(def.orientToPath),
      ignoreTimeScale(def.ignoreTimeScale) {
    Engine::Get().GetSystem<PathSystem>().Register(this);
}

PathFollower::~PathFollower() {
    if (auto* system = Engine::Get().FindSystem<PathSystem>()) system->Unregister(this);
}

void PathFollower::Restart() {
    index_ = 0;
    finished = false;
}

void PathFollower::PathStep() {
    if (finished || waypoints.empty()) return;
    if (index_ < 0 || static_cast<size_t>(index_) >= waypoints.size()) index_ = 0;
    float budget =
        std::max(0.0f, speed) * (ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime);
    // This token can still be read if a handler destroys the follower; no member may be touched
    // once alive is false.
    const auto life = Life();
    // Bounded: a looping path whose points coincide would otherwise spin here forever.
    for (size_t guard = 0; guard <= 2 * waypoints.size(); ++guard) {
        const Vector3 position = gameObject->Position();
        const Vector3 target = waypoints[static_cast<size_t>(index_)].position;
        const Vector3 toTarget = target - position;
        const float distance = glm::length(toTarget);
        if (orientToPath && distance > kArriveEpsilon)
            gameObject->SetRotation(LookRotation(toTarget / distance));
        if (distance > budget + kArriveEpsilon) {
            if (budget > 0.0f) gameObject->SetPosition(position + toTarget * (budget / distance));
            return;
        }
        gameObject->SetPosition(target);
        // What is left carries over: with a budget of 3 and a waypoint 2 away, 1 remains for the
        // next leg.
        budget -= distance;
        const int reached = index_;
        // index_ moves on before Arrive runs, so a Restart made by a handler is not overwritten
        // afterwards.
        if (static_cast<size_t>(index_) + 1 < waypoints.size()) {
            ++index_;
        } else if (loop) {
            index_ = 0;
        } else {
            finished = true;
        }
        Arrive(reached);
        if (!life->alive || finished || !IsActiveAndEnabled() || waypoints.empty()) return;
        if (static_cast<size_t>(index_) >= waypoints.size())
            index_ = 0;  // a handler shrank the path
    }
}

void PathFollower::Arrive(int index) {
    const auto life = Life();
    // Copy: a handler may edit the path.
    const std::string name = waypoints[static_cast<size_t>(index)].eventName;
    if (!name.empty()) {
        AnimationEvent event;
        event.name = name;
        // Index walk: a handler may add components.
        for (size_t c = 0; c < gameObject->Components().size(); ++c) {
            Component* component = gameObject->Components()[c].get();
            if (!component->IsDestroyed()) component->DeliverAnimationEvent(event);
            if (!life->alive) return;
        }
    }
    if (onWaypoint) {
        // A copy is called, so the handler may replace or clear onWaypoint while it runs.
        auto call = onWaypoint;
        Engine::Get().Guarded("waypoint callback", this, [&call, index] { call(index); });
    }
}

// --- System ------------------------------------------------------------------------------------

void PathSystem::PlatformUpdate() {
    followers_.Pass([](PathFollower& p) {
        if (!p.gameObject || !p.IsActiveAndEnabled()) return;
        Engine::Get().Guarded("path step", &p, [&p] { p.PathStep(); });
    });
}

void PathSystem::Register(PathFollower* p) {
    followers_.Add(p);
}

void PathSystem::Unregister(PathFollower* p) {
    followers_.Remove(p);
}

}  // namespace tb
