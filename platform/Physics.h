#pragma once
// Rigid bodies, colliders and scene queries.
//
// The world is small (a ring, its props, a few fighters), so the physics step tests every pair
// of colliders: boxes are oriented (separating axes), spheres and capsules use closest points.
// Each step (after the components' FixedUpdate) integrates the non-kinematic bodies, pushes
// them out of solid colliders, then delivers trigger enter / exit and contact begin to the
// enabled components of both objects: exits first, then enters, each in collider creation
// order. A collider switched off (disabled, deactivated, destroyed) ends its trigger pairs at
// once with exits, heard by whichever side is still active.
//
//   auto* floor = CreateObject({.name = "Floor", .layer = LayerMask::NameToLayer("Ring")});
//   floor->AddComponent<Collider>(ColliderDef{.size = {10, 1, 10}});
//   auto* chair = CreateObject({.name = "Chair", .position = {0, 3, 0}});
//   chair->AddComponent<Collider>(ColliderDef{.size = {0.5f, 1, 0.5f}});
//   chair->AddComponent<Rigidbody>()->AddRelativeForce({0, 0, 35});
//   RaycastHit hit;
//   if (Physics::BoxCast(from, half, dir, hit, rot, dist, LayerMask::GetMask({"Ring"}))) ...
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"

namespace tb {

class Rigidbody;

// --- Layers ------------------------------------------------------------------------------------

// A set of layers as a bit mask (bit i = layer i). Converts to and from int.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int Everything = -1;
    static constexpr int Nothing = 0;

    int value = Everything;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0;
    }

    // Names a layer (0..31); scenes register theirs while they build. Layer 0 is "Default".
    static void SetName(int layer, std::string name);
    // Layer index of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // Name of a layer, or "" for an unnamed or out-of-range index.
    static const std::string& LayerToName(int layer);
    // Mask of the named layers; unknown names are logged and add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

// --- Colliders ---------------------------------------------------------------------------------

enum class ColliderShape { Box, Sphere, Capsule };

// Creation parameters of a collider, in the object's local frame (scaled by its world scale).
// Capsules run along the local Y axis; `height` includes both caps.
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    bool isTrigger = false;
};

class Collider : public Component {
  public:
    Collider();
    explicit Collider(const ColliderDef& def);
    ~Collider() override;

    ColliderShape shape = ColliderShape::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    bool isTrigger = false;

    // The layer is the object's.
    int Layer() const;
    // The body that moves this collider: on the own object or the nearest ancestor.
    Rigidbody* AttachedRigidbody() const;
    // World-space bounds (axis-aligned).
    void WorldBounds(Vector3& min, Vector3& max) const;
    // Point on or in the collider closest to a world point.
    Vector3 ClosestPoint(Vector3 worldPoint) const;

    // Runs when the collider leaves the scene or is disabled: ends its trigger pairs at once.
    void OnDisable() override;
    const char* TypeName() const override { return "Collider"; }

    // Internal: creation order, stable for sorting pairs.
    long Serial() const { return serial_; }

  private:
    long serial_ = 0;
};

// What a contact-begin callback receives; describes the other side.
struct Collision {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};            // from the other collider toward the receiver
    Vector3 relativeVelocity{0.0f};  // the other side's velocity minus the receiver's
};

// --- Rigid bodies ------------------------------------------------------------------------------

enum class ForceMode {
    Force,           // mass-scaled, over the step
    Acceleration,    // over the step, ignores mass
    Impulse,         // mass-scaled, at once
    VelocityChange,  // at once, ignores mass
};

// Creation parameters of a rigid body.
struct RigidbodyDef {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
};

// Moves its object: gravity, forces and velocities integrated at every physics step.
// Angular velocity is world-space radians per second. A kinematic body is moved by the game
// and only pushes others.
class Rigidbody : public Component {
  public:
    Rigidbody();
    explicit Rigidbody(const RigidbodyDef& def);
    ~Rigidbody() override;

    float mass = 1.0f;
    Vector3 velocity{0.0f};
    Vector3 angularVelocity{0.0f};
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    // World-space force; applied at the next physics step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Force along the object's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // World-space torque (mass stands in for the inertia).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Drops forces and torques accumulated for the next step.
    void ClearForces();

    const char* TypeName() const override { return "Rigidbody"; }

  private:
    friend class PhysicsSystem;
    Vector3 accumulatedAcceleration_{0.0f};
    Vector3 accumulatedAngular_{0.0f};
    Vector3 stepVelocity_{0.0f};  // velocity before contacts removed its normal part
};

// --- Queries -----------------------------------------------------------------------------------

struct RaycastHit {
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    Collider* collider = nullptr;
};

struct Physics {
    static Vector3 gravity;
    // Whether queries report trigger colliders.
    static bool queriesHitTriggers;

    // Nearest collider hit by a ray from `origin` along `direction` (normalised here).
    // Colliders the origin starts inside are not reported.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = 1e30f, int layerMask = LayerMask::Everything);
    // Nearest collider hit by an oriented box swept from `center` along `direction`.
    // Colliders the box overlaps at the start are not reported.
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        const Quaternion& orientation = IdentityRotation(),
                        float maxDistance = 1e30f, int layerMask = LayerMask::Everything);
    // Every active collider touching the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius,
                                                int layerMask = LayerMask::Everything);
};

// --- System ------------------------------------------------------------------------------------

struct WorldShape;

class PhysicsSystem : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // Engine entry point: one physics world step, after the components' FixedUpdate.
    void PhysicsStep() override;
    // Engine entry point: the scene is being torn down; pair state is dropped without callbacks.
    void OnSceneUnload() override;

    // Internal: colliders and bodies register on construction and leave on destruction.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    // Ends the pairs of a collider that is being switched off, delivering trigger exits.
    void EndPairsOf(Collider* c);

    const std::vector<Collider*>& Colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& Bodies() const { return bodies_; }
    // Number of pairs touching at the last step (for tests).
    size_t PairCount() const { return pairs_.size(); }
    long NextColliderSerial() { return nextSerial_++; }

  private:
    struct Pair {
        Collider* a;  // lower serial
        Collider* b;
        bool trigger;
        Vector3 point;
        Vector3 normal;  // from b toward a
    };
    enum class EventKind { TriggerExit, TriggerEnter, ContactBegin };
    struct Event {
        EventKind kind;
        Collider* a;
        Collider* b;
        Vector3 point;
        Vector3 normal;  // from b toward a
        bool cancelled;
    };

    // What a collider's world shape was made from; equal keys make equal shapes.
    struct ShapeKey {
        const Collider* collider = nullptr;
        unsigned long worldVersion = 0;
        ColliderShape shape = ColliderShape::Box;
        Vector3 center{0.0f}, size{0.0f};
        float radius = 0.0f, height = 0.0f;
        bool trigger = false;
        bool active = false;
        friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
    };

    void BuildShapes();
    void Integrate();
    void ResolveContacts();
    void FindPairs();
    void Deliver();
    void DeliverEvent(const Event& e);

    std::vector<Collider*> colliders_;  // creation order
    std::vector<Rigidbody*> bodies_;    // creation order
    // Parallel to colliders_. A collider without a body keeps its shape while its key holds;
    // every other shape is made anew each step.
    std::vector<WorldShape> shapes_;
    std::vector<ShapeKey> shapeKeys_;
    // Parallel to colliders_: the body that moves each one (AttachedRigidbody), looked up when
    // the collider is first used. Owned by BuildShapes and forgotten whenever the engine's
    // structure version moves (every component added or destroyed, every switch and every
    // re-parenting), which bodiesVersion_ holds it to.
    struct KnownBody {
        Rigidbody* body = nullptr;
        bool known = false;
    };
    std::vector<KnownBody> bodyOf_;
    unsigned long bodiesVersion_ = ~0ul;
    // The positions in colliders_ of those active and enabled at BuildShapes' last walk of all,
    // which it makes whenever bodiesVersion_ is stale: only they are looked at in between.
    std::vector<size_t> liveColliders_;
    // The touching pairs of two colliders without bodies, in pair order, as of the last step:
    // reused while no such collider changed (staticChanged_ clear), made anew otherwise.
    std::vector<Pair> staticPairs_;
    std::vector<Pair> staticPairsNext_;
    std::vector<size_t> staticPairsB_;  // parallel: the index of each pair's b in colliders_
    std::vector<size_t> staticPairsNextB_;
    bool staticChanged_ = true;
    // Indices into shapes_, made anew each step by BuildShapes: the active shapes, those with a
    // body, the solid ones and those that can be pushed.
    std::vector<size_t> active_, bodied_, solid_, movable_;
    std::vector<Pair> pairs_;    // sorted by serials, touching at the last step
    std::vector<Pair> current_;  // reused every step
    std::vector<Event> events_;  // reused every step
    size_t cursor_ = 0;          // event being delivered
    bool delivering_ = false;
    long nextSerial_ = 1;
};

}  // namespace tb
