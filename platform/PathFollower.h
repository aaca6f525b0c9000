#pragma once
// Moves its object along authored waypoints (world positions) at a fixed speed, and at each
// waypoint raises that waypoint's event on the object's components, the way an animation
// event is raised. Starts moving when enabled; advanced after LateUpdate.
//
//   auto* path = car->AddComponent<PathFollower>(PathFollowerDef{
//       .waypoints = {{{0, 0, 10}, ""}, {{5, 0, 12}, "EnemyEntry"}}, .speed = 6});
//   path->SetEnabled(false);  // authored disabled; a cue enables it later
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace tb {

struct Waypoint {
    Vector3 position{0.0f};
    std::string eventName;  // raised on arrival when not empty
};

struct PathFollowerDef {
    std::vector<Waypoint> waypoints;
    float speed = 5.0f;  // metres per second
    bool loop = false;
    bool orientToPath = true;
    bool ignoreTimeScale = false;
};

class PathFollower : public Component {
  public:
    PathFollower();
    explicit PathFollower(const PathFollowerDef& def);
    ~PathFollower() override;

    std::vector<Waypoint> waypoints;
    float speed = 5.0f;
    // After the last waypoint, heads for the first again.
    bool loop = false;
    // Turns the object to face its direction of travel.
    bool orientToPath = true;
    bool ignoreTimeScale = false;
    // Set on arrival at the last waypoint (never when looping).
    bool finished = false;
    // Called with the waypoint's index on each arrival, after its event.
    std::function<void(int)> onWaypoint;

    // Index of the waypoint being approached.
    int CurrentIndex() const { return index_; }
    // Heads for the first waypoint again from where the object stands.
    void Restart();

    // Engine entry point: moves the object (platform phase of the frame).
    void PathStep();
    const char* TypeName() const override { return "PathFollower"; }

  private:
    void Arrive(int index);
    int index_ = 0;
};

// Advances every enabled path follower after LateUpdate, in creation order.
class PathSystem : public System {
  public:
    // Engine entry point: phase 8 of the frame.
    void PlatformUpdate() override;

    // Internal: followers register on construction and leave on destruction.
    void Register(PathFollower* p);
    void Unregister(PathFollower* p);

  private:
    ComponentRegistry<PathFollower> followers_;
};

}  // namespace tb
