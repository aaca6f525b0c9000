/*
 * Simulates rigid bodies against box, sphere and capsule colliders and answers box casts, raycasts
 * and sphere overlaps. A PhysicsStep moves the bodies, turns colliders into world-space
 * WorldShapes, pushes solid shapes apart, finds the touching pairs, and delivers callbacks for
 * what differs from the previous step's pairs. The stages share index lists filled by BuildShapes,
 * so their order matters. Colliders stay in creation order, which keeps pairs sorted and lets
 * pairs of static colliders be reused. Queries build their own shapes from the current transforms
 * and leave the step's state alone.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace tb {

// World-space form of a collider for one step or one query. Spheres are capsules whose
// segment has no length.
struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    Vector3 center{0.0f};
    glm::mat3 axes{1.0f};  // box axes as unit columns
    // Half extents with the object's scale already applied; kept non-negative because BoxClosest
    // clamps between -half and half.
    Vector3 half{0.0f};
    Vector3 p0{0.0f}, p1{0.0f};  // sphere / capsule segment
    float radius = 0.0f;
    Vector3 min{0.0f}, max{0.0f};
    // Null for a static shape. BuildShapes fills this in; shapes made for queries leave it null.
    Rigidbody* body = nullptr;
    bool active = false;
    bool trigger = false;

    bool IsBox() const { return kind == ColliderShape::Box; }
};

namespace {

// ResolveContacts leaves a resting pair at a depth of about zero, so without this margin rounding
// could end the contact and begin it again on the next step.
constexpr float kContactSkin = 0.01f;  // solid pairs this close still count as touching
// Pushing one pair apart can press a body into another, so the contacts are gone over again, up to
// this many times.
constexpr int kSolverPasses = 3;
constexpr float kFriction = 0.6f;
constexpr float kMaxAngularVelocity = 50.0f;  // radians per second
// Gap at which SweepBoxRound stops marching and reports a hit; BoxCast also widens its bounds test
// by it.
constexpr float kHitTolerance = 1e-4f;
// A march that has not closed the gap after this many steps counts as a miss.
constexpr int kMaxMarchSteps = 128;

std::array<std::string, LayerMask::kLayerCount>& LayerNames() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}

float MaxComponent(Vector3 v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Returns the fallback for a vector too short to have a dependable direction, which also avoids
// dividing by zero.
Vector3 SafeNormalize(Vector3 v, Vector3 fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

void ComputeBounds(WorldShape& s) {
    if (s.IsBox()) {
        // Each world extent sums the axes' absolute components times the half sizes: a box with
        // halves of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
        const glm::mat3 absAxes{glm::abs(s.axes[0]), glm::abs(s.axes[1]), glm::abs(s.axes[2])};
        const Vector3 extent = absAxes * s.half;
        s.min = s.center - extent;
        s.max = s.center + extent;
    } else {
        s.min = glm::min(s.p0, s.p1) - Vector3(s.radius);
        s.max = glm::max(s.p0, s.p1) + Vector3(s.radius);
    }
}

// Shifts the bounds along with the geometry, which saves a ComputeBounds call; a pure move changes
// neither axes nor sizes.
void TranslateShape(WorldShape& s, Vector3 d) {
    s.center += d;
    s.p0 += d;
    s.p1 += d;
    s.min += d;
    s.max += d;
}

// Cheap test made before the exact one. Bounds that just touch count as overlapping.
bool BoundsOverlap(const WorldShape& a, const WorldShape& b, float margin) {
    return a.min.x <= b.max.x + margin && b.min.x <= a.max.x + margin &&
           a.min.y <= b.max.y + margin && b.min.y <= a.max.y + margin &&
           a.min.z <= b.max.z + margin && b.min.z <= a.max.z + margin;
}

// Reads the collider's current transform and settings. Leaves body and active at their defaults;
// BuildShapes assigns those.
WorldShape MakeShape(const Collider& c) {
    WorldShape s;
    s.kind = c.shape;
    s.trigger = c.isTrigger;
    const glm::mat4 m = c.gameObject->LocalToWorld();
    const Vector3 col[3] = {Vector3(m[0]), Vector3(m[1]), Vector3(m[2])};
    // The matrix columns carry the scale as their lengths, so scale and direction can be taken
    // apart here.
    const Vector3 scale{glm::length(col[0]), glm::length(col[1]), glm::length(col[2])};
    // A column scaled to zero has no direction, so a fixed axis stands in for it.
    s.axes = glm::mat3(SafeNormalize(col[0], Vec3::right), SafeNormalize(col[1], Vec3::up),
                       SafeNormalize(col[2], Vec3::forward));
    s.center = Vector3(m * glm::vec4(c.center, 1.0f));
    switch (c.shape) {
        case ColliderShape::Box:
            // size is the full edge length: a size of 2 under a scale of 3 gives a half extent of
            // 3.
            s.half = glm::abs(c.size) * scale * 0.5f;
            break;
        case ColliderShape::Sphere:
            s.radius = std::abs(c.radius) * MaxComponent(scale);
            s.p0 = s.p1 = s.center;
            break;
        case ColliderShape::Capsule: {
            s.radius = std::abs(c.radius) * std::max(scale.x, scale.z);
            // height includes both round ends: height 2 with radius 0.5 leaves a segment reaching
            // 0.5 each way from the centre. A capsule no taller than its diameter gets a segment
            // of no length and acts as a sphere.
            const float halfLine = std::max(0.0f, std::abs(c.height) * scale.y * 0.5f - s.radius);
            s.p0 = s.center - s.axes[1] * halfLine;
            s.p1 = s.center + s.axes[1] * halfLine;
            break;
        }
    }
    ComputeBounds(s);
    return s;
}

// Oriented box with the given pose, for casts.
WorldShape MakeBox(Vector3 center, Vector3 half, const Quaternion& rotation) {
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.center = center;
    s.axes = glm::mat3_cast(glm::normalize(rotation));
    s.half = glm::abs(half);
    ComputeBounds(s);
    return s;
}

// Transposing inverts the rotation because the axes are orthonormal. Scale is not undone; half
// already carries it.
Vector3 ToBoxLocal(const WorldShape& b, Vector3 p) {
    return glm::transpose(b.axes) * (p - b.center);
}

// Signed distance from a point to a box: negative inside.
float BoxSdf(const WorldShape& b, Vector3 p) {
    // For halves of 1, a point at x = 3 gives d = (2, -1, -1) and a distance of 2; at x = 0.5 d is
    // (-0.5, -1, -1), giving -0.5, the way to the nearest face.
    const Vector3 d = glm::abs(ToBoxLocal(b, p)) - b.half;
    return glm::length(glm::max(d, Vector3(0.0f))) + std::min(MaxComponent(d), 0.0f);
}

// Clamping in box space gives a surface point for a point outside, and the point itself when it is
// inside.
Vector3 BoxClosest(const WorldShape& b, Vector3 p) {
    const Vector3 q = glm::clamp(ToBoxLocal(b, p), -b.half, b.half);
    return b.center + b.axes * q;
}

Vector3 SegmentClosest(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length would otherwise divide by zero below.
    if (len2 < 1e-12f) return a;
    return a + ab * Clamp01(glm::dot(p - a, ab) / len2);
}

// Closest points of two segments (after Ericson, Real-Time Collision Detection 5.1.9).
void SegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // Spheres arrive as segments of no length, so the cases where one or both lengths vanish are
    // settled before any division by a or e.
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-12f) {
        t = Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments make denom vanish and leave s undecided, so 0 is taken and t
            // follows from it.
            s = denom > 1e-12f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // t left its segment: pin it to that end and find the best s for the fixed point.
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Point of a segment deepest in (or nearest to) a box. The box's signed distance along a
// segment is convex, so a ternary search finds its minimum.
Vector3 SegmentPointNearestBox(Vector3 a, Vector3 b, const WorldShape& box) {
    if (glm::dot(b - a, b - a) < 1e-12f) return a;
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 32; ++i) {
        // Each round drops a third of the range, so 32 rounds narrow it to about 2e-6 of the
        // segment's length.
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (BoxSdf(box, glm::mix(a, b, m1)) <= BoxSdf(box, glm::mix(a, b, m2)))
            hi = m2;
        else
            lo = m1;
    }
    return glm::mix(a, b, 0.5f * (lo + hi));
}

struct Contact {
    Vector3 normal{0.0f, 1.0f, 0.0f};  // moves the first shape out of the second
    // Starts at minus infinity so a contact that was never filled in cannot count as touching.
    float depth = -std::numeric_limits<float>::infinity();  // > 0: penetration
    Vector3 point{0.0f};
};

// Reduces both shapes to spheres at the closest points of their segments. Radii of 1 and 0.5 with
// those points 1.2 apart give a depth of 0.3.
Contact RoundRound(const WorldShape& a, const WorldShape& b) {
    Vector3 ca, cb;
    SegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    Contact c;
    const Vector3 diff = ca - cb;
    const float dist = glm::length(diff);
    // Points that coincide have no direction between them; up is used so that the push still
    // separates the shapes.
    c.normal = dist > 1e-6f ? diff / dist : Vec3::up;
    c.depth = a.radius + b.radius - dist;
    c.point = cb + c.normal * b.radius;
    return c;
}

// Treats the round shape as a sphere at its segment point deepest in, or nearest to, the box. The
// normal points out of the box.
Contact RoundBox(const WorldShape& a, const WorldShape& box) {
    const Vector3 p = SegmentPointNearestBox(a.p0, a.p1, box);
    Contact c;
    const float sd = BoxSdf(box, p);
    if (sd > 0.0f) {
        const Vector3 q = BoxClosest(box, p);
        c.normal = SafeNormalize(p - q, Vec3::up);
        c.depth = a.radius - sd;
        c.point = q;
        return c;
    }
    // Centre inside: leave through the nearest face.
    const Vector3 local = ToBoxLocal(box, p);
    int axis = 0;
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float room = box.half[i] - std::abs(local[i]);
        if (room < best) {
            best = room;
            axis = i;
        }
    }
    c.normal = box.axes[axis] * (local[axis] < 0.0f ? -1.0f : 1.0f);
    // The centre must travel to the face and then a full radius beyond: 0.2 of room and a radius
    // of 0.5 give a depth of 0.7.
    c.depth = a.radius + best;
    c.point = p + c.normal * best;
    return c;
}

// Separating axes of two oriented boxes; `visit(axis)` gets each usable unit axis.
template <class F>
void ForEachBoxAxis(const WorldShape& a, const WorldShape& b, F&& visit) {
    for (int i = 0; i < 3; ++i)
        visit(a.axes[i], false);
    for (int i = 0; i < 3; ++i)
        visit(b.axes[i], false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Nearly parallel edges give a cross product too short to normalise; the face axes
            // cover that case.
            const Vector3 axis = glm::cross(a.axes[i], b.axes[j]);
            const float len = glm::length(axis);
            if (len > 1e-5f) visit(axis / len, true);
        }
}

// Half the width of the box's shadow on a unit axis. Two boxes overlap on that axis when their
// centres are no further apart along it than the sum of both values.
float ProjectedRadius(const WorldShape& box, Vector3 axis) {
    return box.half.x * std::abs(glm::dot(box.axes[0], axis)) +
           box.half.y * std::abs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::abs(glm::dot(box.axes[2], axis));
}

// Looks for the axis of least overlap and pushes along it. The depth is the overlap on that axis,
// negative when the axis keeps the boxes apart.
Contact BoxBox(const WorldShape& a, const WorldShape& b) {
    const Vector3 t = b.center - a.center;
    Contact c;
    float best = std::numeric_limits<float>::infinity();
    ForEachBoxAxis(a, b, [&](Vector3 axis, bool edge) {
        const float s = glm::dot(t, axis);
        const float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::abs(s);
        // Prefer face axes: edge axes win only when clearly shallower.
        const float score = edge ? overlap * 1.05f + 1e-4f : overlap;
        // With a face overlap of 0.5, an edge axis needs an overlap below about 0.476 to be
        // chosen.
        if (score < best) {
            best = score;
            c.depth = overlap;
            // t runs from a to b, so when b lies on the positive side a must leave the other way.
            c.normal = s > 0.0f ? -axis : axis;
        }
    });
    c.point = BoxClosest(b, a.center);
    return c;
}

Contact Test(const WorldShape& a, const WorldShape& b) {
    if (a.IsBox() && b.IsBox()) return BoxBox(a, b);
    if (!a.IsBox() && !b.IsBox()) return RoundRound(a, b);
    if (!a.IsBox()) return RoundBox(a, b);
    // RoundBox wants the round shape first, so the arguments are swapped and the result is turned
    // round again: the point moves from the box surface to the deepest point of the round shape,
    // and the normal is flipped to push a out of b.
    Contact c = RoundBox(b, a);
    c.point = c.point - c.normal * std::max(0.0f, c.depth);
    c.normal = -c.normal;
    return c;
}

struct SweepHit {
    float distance = 0.0f;
    Vector3 normal{0.0f};
    Vector3 point{0.0f};
};

// Box moving along unit `dir` against a box: exact, from the time intervals in which the
// projections overlap on every separating axis. A start inside the target is no hit.
bool SweepBoxBox(const WorldShape& caster, Vector3 dir, float maxDistance, const WorldShape& target,
                 SweepHit& hit) {
    const Vector3 t = target.center - caster.center;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector3 normal{0.0f};
    bool separated = false;
    ForEachBoxAxis(caster, target, [&](Vector3 axis, bool) {
        if (separated) return;
        const float s = glm::dot(t, axis);
        const float r = ProjectedRadius(caster, axis) + ProjectedRadius(target, axis);
        const float v = glm::dot(dir, axis);
        // No motion along this axis, so the overlap there never changes: it either separates the
        // boxes for the whole sweep or sets no limit.
        if (std::abs(v) < 1e-9f) {
            if (std::abs(s) > r) separated = true;
            return;
        }
        // The projections overlap while the centres are within r of each other. With s = 5, r = 1
        // and v = 1 that is from 4 to 6.
        float t0 = (s - r) / v, t1 = (s + r) / v;
        if (t0 > t1) std::swap(t0, t1);
        // The last axis to start overlapping decides the hit distance and the normal, which faces
        // against the motion.
        if (t0 > enter) {
            enter = t0;
            normal = v > 0.0f ? -axis : axis;
        }
        exit = std::min(exit, t1);
    });
    // A negative enter means the boxes overlapped at the start or the target lies behind.
    if (separated || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    hit.distance = enter;
    hit.normal = normal;
    hit.point = BoxClosest(target, caster.center + dir * enter);
    return true;
}

// Box moving along unit `dir` against a sphere or capsule: marches by the exact distance
// between the box and the segment (it can never overshoot).
bool SweepBoxRound(const WorldShape& caster, Vector3 dir, float maxDistance,
                   const WorldShape& target, SweepHit& hit) {
    float travelled = 0.0f;
    for (int i = 0; i < kMaxMarchSteps; ++i) {
        // Moving the box by d equals moving the segment by -d.
        const Vector3 shift = dir * travelled;
        const Vector3 p = SegmentPointNearestBox(target.p0 - shift, target.p1 - shift, caster);
        const float gap = BoxSdf(caster, p) - target.radius;
        if (gap <= kHitTolerance) {
            if (i == 0) return false;  // started overlapping
            const Vector3 q = BoxClosest(caster, p);
            hit.distance = travelled;
            hit.normal = SafeNormalize(q - p, -dir);
            // p was found with the segment shifted back toward the caster; adding shift returns
            // the point to where the target really stands.
            hit.point = p + shift + hit.normal * target.radius;
            return true;
        }
        // Head on, one step closes the whole gap; a path that grazes the target takes many short
        // ones, hence the step limit.
        travelled += gap;
        if (travelled > maxDistance) return false;
    }
    return false;
}

bool Sweep(const WorldShape& caster, Vector3 dir, float maxDistance, const WorldShape& target,
           SweepHit& hit) {
    return target.IsBox() ? SweepBoxBox(caster, dir, maxDistance, target, hit)
                          : SweepBoxRound(caster, dir, maxDistance, target, hit);
}

bool Queryable(const Collider* c, int layerMask) {
    return c->IsActiveAndEnabled() && c->gameObject && LayerMask(layerMask).Contains(c->Layer()) &&
           (!c->isTrigger || Physics::queriesHitTriggers);
}

bool IsDynamic(const Rigidbody* b) {
    return b && !b->isKinematic && b->IsActiveAndEnabled();
}

// Zero stands for a shape that cannot be pushed: one with no body, a kinematic body or a disabled
// one. The floor of 1e-4 keeps a mass of zero or less from dividing by zero or reversing the push.
float InverseMass(const Rigidbody* b) {
    return IsDynamic(b) ? 1.0f / std::max(b->mass, 1e-4f) : 0.0f;
}

bool SameKey(const Collider* a1, const Collider* b1, const Collider* a2, const Collider* b2) {
    return a1 == a2 && b1 == b2;
}

// Orders pairs by the serial of a, then of b. Serials are read through the pointers, so a
// destroyed collider must not stay in pairs_; Unregister sees to that.
bool KeyLess(const Collider* a1, const Collider* b1, const Collider* a2, const Collider* b2) {
    return a1->Serial() != a2->Serial() ? a1->Serial() < a2->Serial() : b1->Serial() < b2->Serial();
}

}  // namespace

// --- Layers ------------------------------------------------------------------------------------

void LayerMask::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Warning("PHYSICS: layer %d for name '%s' is outside 0..31", layer, name.c_str());
        return;
    }
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty name, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = LayerNames();
    // When two layers share a name, the lower index wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return LayerNames()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // Each known name sets one bit: layers 2 and 5 give 4 + 32 = 36. An unknown name is logged and
    // adds nothing, so a list without known names gives 0.
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("PHYSICS: no layer named '%.*s' for a mask", static_cast<int>(n.size()),
                         n.data());
            continue;
        }
        mask |= 1 << layer;
    }
    return mask;
}

// --- Collider ----------------------------------------------------------------------------------

Collider::Collider() : Collider(ColliderDef{}) {}

Collider::Collider(const ColliderDef& def)
    : shape(def.shape),
      center(def.center),
      size(def.size),
      radius(def.radius),
      height(def.height),
      isTrigger(def.isTrigger) {
    auto& system = Engine::Get().GetSystem<PhysicsSystem>();
    // The serial is taken and the collider appended together, so colliders_ stays in serial order,
    // which the pair merge in FindPairs relies on.
    serial_ = system.NextColliderSerial();
    system.Register(this);
}

Collider::~Collider() {
    if (auto* system = Engine::Get().FindSystem<PhysicsSystem>()) system->Unregister(this);
}

int Collider::Layer() const {
    return gameObject ? gameObject->layer : 0;
}

// Looks up the hierarchy, so several colliders under one body share it. Null means the collider is
// static.
Rigidbody* Collider::AttachedRigidbody() const {
    return gameObject ? gameObject->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::WorldBounds(Vector3& min, Vector3& max) const {
    const WorldShape s = MakeShape(*this);
    min = s.min;
    max = s.max;
}

Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
    const WorldShape s = MakeShape(*this);
    if (s.IsBox()) return BoxClosest(s, worldPoint);
    const Vector3 onLine = SegmentClosest(s.p0, s.p1, worldPoint);
    const Vector3 d = worldPoint - onLine;
    const float len = glm::length(d);
    // A point inside the round shape is its own closest point; testing this first also keeps a
    // zero len out of the division.
    return len <= s.radius ? worldPoint : onLine + d * (s.radius / len);
}

// Ends the pairs at once and not at the next step, so trigger partners get their exit as the
// collider is switched off.
void Collider::OnDisable() {
    if (auto* system = Engine::Get().FindSystem<PhysicsSystem>()) system->EndPairsOf(this);
}

// --- Rigidbody ---------------------------------------------------------------------------------

Rigidbody::Rigidbody() : Rigidbody(RigidbodyDef{}) {}

Rigidbody::Rigidbody(const RigidbodyDef& def)
    : mass(def.mass),
      useGravity(def.useGravity),
      isKinematic(def.isKinematic),
      drag(def.drag),
      angularDrag(def.angularDrag) {
    Engine::Get().GetSystem<PhysicsSystem>().Register(this);
}

Rigidbody::~Rigidbody() {
    if (auto* system = Engine::Get().FindSystem<PhysicsSystem>()) system->Unregister(this);
}

// Force and Acceleration build up until the next Integrate applies them over its fixed step, while
// Impulse and VelocityChange alter the velocity now. With mass 2, a Force of 10 adds 5 to the
// acceleration and an Impulse of 10 adds 5 to the velocity.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            accumulatedAcceleration_ += force / m;
            break;
        case ForceMode::Acceleration:
            accumulatedAcceleration_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(gameObject ? gameObject->TransformDirection(force) : force, mode);
}

// Works like AddForce, but on the spin. Mass takes the place of a moment of inertia, so the body's
// shape makes no difference.
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic) return;
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            accumulatedAngular_ += torque / m;
            break;
        case ForceMode::Acceleration:
            accumulatedAngular_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity += torque / m;
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(gameObject ? gameObject->TransformDirection(torque) : torque, mode);
}

void Rigidbody::ClearForces() {
    accumulatedAcceleration_ = Vector3(0.0f);
    accumulatedAngular_ = Vector3(0.0f);
}

// --- Queries -----------------------------------------------------------------------------------

Vector3 Physics::gravity{0.0f, -9.81f, 0.0f};
// Read by Queryable for casts and overlaps; trigger callbacks in the step do not depend on it.
bool Physics::queriesHitTriggers = true;

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask) {
    const float len = glm::length(direction);
    // The negated comparison refuses a NaN distance as well as a negative one.
    if (len < 1e-9f || !(maxDistance >= 0.0f)) return false;
    const Vector3 dir = direction / len;
    auto* system = Engine::Get().FindSystem<PhysicsSystem>();
    if (!system) return false;
    const WorldShape caster = MakeBox(center, halfExtents, orientation);
    // Bounds of the whole sweep: most colliders are nowhere near it.
    WorldShape swept = caster;
    // The cap keeps an infinite distance from turning into NaN when it meets a zero component of
    // dir.
    const Vector3 travel = dir * std::min(maxDistance, 1e6f);
    swept.min = glm::min(caster.min, caster.min + travel);
    swept.max = glm::max(caster.max, caster.max + travel);
    bool found = false;
    SweepHit best;
    // Each accepted hit lowers this limit, so later colliders are swept no further than the
    // nearest hit so far.
    best.distance = maxDistance;
    for (Collider* c : system->Colliders()) {
        if (!Queryable(c, layerMask)) continue;
        const WorldShape target = MakeShape(*c);
        if (!BoundsOverlap(swept, target, kHitTolerance)) continue;
        SweepHit h;
        if (!Sweep(caster, dir, best.distance, target, h)) continue;
        if (found && h.distance >= best.distance) continue;  // ties keep creation order
        found = true;
        best = h;
        hit.collider = c;
    }
    // On a miss, hit is left as the caller passed it.
    if (found) {
        hit.distance = best.distance;
        hit.point = best.point;
        hit.normal = best.normal;
    }
    return found;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    // Sweeps a box of no size along the ray. As with BoxCast, a ray that starts inside a collider
    // does not report it.
    return BoxCast(origin, Vector3(0.0f), direction, hit, IdentityRotation(), maxDistance,
                   layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    std::vector<Collider*> out;
    auto* system = Engine::Get().FindSystem<PhysicsSystem>();
    if (!system) return out;
    WorldShape probe;
    probe.kind = ColliderShape::Sphere;
    probe.center = probe.p0 = probe.p1 = center;
    probe.radius = std::abs(radius);
    ComputeBounds(probe);
    for (Collider* c : system->Colliders()) {
        if (!Queryable(c, layerMask)) continue;
        const WorldShape s = MakeShape(*c);
        // A depth of zero counts, so colliders that just touch the sphere are included.
        if (BoundsOverlap(probe, s, 0.0f) && Test(probe, s).depth >= 0.0f) out.push_back(c);
    }
    return out;
}

// --- System ------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() = default;
// Defined here because shapes_ holds WorldShape, which is complete only in this source file.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::Register(Collider* c) {
    colliders_.push_back(c);
    // Setting both makes the next step start afresh: FindPairs rebuilds its kept static pairs, and
    // the sentinel version makes BuildShapes walk all colliders.
    staticChanged_ = true;
    bodiesVersion_ = ~0ul;
}

// Pairs holding c are dropped because FindPairs reads serials through their pointers. The indices
// in staticPairsB_ go stale with this erase; staticChanged_ has them rebuilt before they are used
// again.
void PhysicsSystem::Unregister(Collider* c) {
    std::erase(colliders_, c);
    staticChanged_ = true;
    bodiesVersion_ = ~0ul;
    std::erase_if(staticPairs_, [c](const Pair& p) { return p.a == c || p.b == c; });
    std::erase_if(pairs_, [c](const Pair& p) { return p.a == c || p.b == c; });
    // Events are marked and not erased because Deliver may be walking the list by index.
    for (auto& e : events_)
        if (e.a == c || e.b == c) e.cancelled = true;
}

void PhysicsSystem::Register(Rigidbody* b) {
    bodies_.push_back(b);
}

void PhysicsSystem::Unregister(Rigidbody* b) {
    std::erase(bodies_, b);
}

// Forgets the touching pairs without sending exits. Clearing events_ also ends a delivery in
// progress, since Deliver compares its cursor with the list's size.
void PhysicsSystem::OnSceneUnload() {
    pairs_.clear();
    current_.clear();
    staticPairs_.clear();
    staticChanged_ = true;
    events_.clear();
    cursor_ = 0;
}

// Shapes are built from the moved bodies, pairs are found after the shapes have been pushed apart,
// and callbacks run last, once the earlier stages have finished walking the lists that callbacks
// can change.
void PhysicsSystem::PhysicsStep() {
    Integrate();
    BuildShapes();
    ResolveContacts();
    FindPairs();
    Deliver();
}

void PhysicsSystem::Integrate() {
    const float dt = Time::fixedDeltaTime;
    for (Rigidbody* b : bodies_) {
        if (!b->IsActiveAndEnabled() || !b->gameObject) continue;
        // A kinematic body is not moved here. Forces gathered before it became kinematic are
        // dropped, so they cannot act later when it turns dynamic.
        if (b->isKinematic) {
            b->ClearForces();
            b->stepVelocity_ = b->velocity;
            continue;
        }
        Vector3 acceleration = b->accumulatedAcceleration_;
        if (b->useGravity) acceleration += Physics::gravity;
        // Velocity is updated before position, so the new speed carries this step's move. From
        // rest without drag, gravity of 9.81 over a step of 0.02 gives a speed of 0.196 and a fall
        // of 0.0039.
        b->velocity += acceleration * dt;
        // Clamped at zero so strong drag stops the body instead of reversing it: drag 60 over 0.02
        // gives 1 - 1.2, taken as 0.
        b->velocity *= Clamp01(1.0f - b->drag * dt);
        b->angularVelocity += b->accumulatedAngular_ * dt;
        b->angularVelocity *= Clamp01(1.0f - b->angularDrag * dt);
        const float spin = glm::length(b->angularVelocity);
        if (spin > kMaxAngularVelocity) b->angularVelocity *= kMaxAngularVelocity / spin;
        b->ClearForces();

        GameObject* go = b->gameObject;
        go->SetPosition(go->Position() + b->velocity * dt);
        // spin was measured before the cap, so it is limited here again to match angularVelocity.
        const float angle = std::min(spin, kMaxAngularVelocity) * dt;
        if (angle > 1e-7f) {
            const Quaternion turn =
                glm::angleAxis(angle, b->angularVelocity / glm::length(b->angularVelocity));
            // The turn is applied on the left, so it acts about world axes; normalising keeps
            // rounding errors from building up over many steps.
            go->SetRotation(glm::normalize(turn * go->Rotation()));
        }
        // Keeps the speed from before ResolveContacts takes the approach out of it; DeliverEvent
        // uses this for the impact velocity.
        b->stepVelocity_ = b->velocity;
    }
}

void PhysicsSystem::BuildShapes() {
    staticChanged_ = staticChanged_ || shapes_.size() != colliders_.size();
    shapes_.resize(colliders_.size());
    shapeKeys_.resize(colliders_.size());
    const unsigned long structure = Engine::Get().StructureVersion();
    // Body lookups and the list of live colliders hold while the structure version stands still,
    // so a full walk waits until it moves or the collider count changes.
    const bool walkAll = bodiesVersion_ != structure || bodyOf_.size() != colliders_.size();
    if (walkAll) {
        bodyOf_.assign(colliders_.size(), KnownBody{});  // looked up again as they are used
        bodiesVersion_ = structure;
        liveColliders_.clear();
    }
    active_.clear();
    bodied_.clear();
    solid_.clear();
    movable_.clear();
    // Returns whether collider i is active and enabled.
    auto build = [&](size_t i) {
        Collider* c = colliders_[i];
        WorldShape& s = shapes_[i];
        ShapeKey& key = shapeKeys_[i];
        // True when this slot held the same collider last time, switched off or without a body; a
        // change to it then affects the static pairs.
        const bool wasStatic = key.collider == c && (!key.active || s.body == nullptr);
        if (!c->IsActiveAndEnabled() || !c->gameObject) {
            if (!wasStatic || key.active) staticChanged_ = true;
            s.active = false;
            // The cleared key cannot match a live one, so the shape is built afresh when the
            // collider comes back.
            if (key.active || key.collider != c) key = ShapeKey{.collider = c};
            return false;
        }
        if (!bodyOf_[i].known) bodyOf_[i] = KnownBody{c->AttachedRigidbody(), true};
        Rigidbody* body = bodyOf_[i].body;
        const ShapeKey now{c,         c->gameObject->WorldVersion(),
                           c->shape,  c->center,
                           c->size,   c->radius,
                           c->height, c->isTrigger,
                           true};
        // Shapes with a body are rebuilt each step. A static shape is rebuilt only when its
        // transform or settings differ from the stored key, or when it has just lost its body.
        if (body != nullptr || s.body != nullptr || !(now == key)) {
            if (body == nullptr || wasStatic) staticChanged_ = true;  // a static one changed
            s = MakeShape(*c);
            s.active = true;
            s.body = body;
            key = now;
        }
        // These lists fill in ascending index order, which the cursors in ResolveContacts and
        // FindPairs rely on. Triggers stay out of solid_, so they never push.
        active_.push_back(i);
        if (s.body) bodied_.push_back(i);
        if (!s.trigger) {
            solid_.push_back(i);
            if (InverseMass(s.body) > 0.0f) movable_.push_back(i);
        }
        return true;
    };
    if (walkAll) {
        for (size_t i = 0; i < colliders_.size(); ++i)
            if (build(i)) liveColliders_.push_back(i);
    } else {
        // The others were switched off or disabled at the last walk of all, and a collider is
        // switched on or enabled only with a move of the structure version.
        for (const size_t i : liveColliders_)
            build(i);
    }
}

void PhysicsSystem::ResolveContacts() {
    // Two shapes that cannot be pushed never move each other: each solid shape meets only the
    // movable ones after it, or every solid one after it when it moves itself. The pairs that
    // are looked at keep their order.
    // solid_ and movable_ come from BuildShapes.
    for (int pass = 0; pass < kSolverPasses; ++pass) {
        bool moved = false;
        size_t movableAfter = 0;  // first entry of movable_ past i
        for (size_t si = 0; si < solid_.size(); ++si) {
            const size_t i = solid_[si];
            while (movableAfter < movable_.size() && movable_[movableAfter] <= i)
                ++movableAfter;
            const bool iMoves = InverseMass(shapes_[i].body) > 0.0f;
            const std::vector<size_t>& others = iMoves ? solid_ : movable_;
            for (size_t k = iMoves ? si + 1 : movableAfter; k < others.size(); ++k) {
                WorldShape& a = shapes_[i];
                WorldShape& b = shapes_[others[k]];
                // Colliders of one body move together and must not push each other.
                if (a.body && a.body == b.body) continue;
                const float invA = InverseMass(a.body), invB = InverseMass(b.body);
                const float total = invA + invB;
                if (total <= 0.0f || !BoundsOverlap(a, b, 0.0f)) continue;
                const Contact c = Test(a, b);
                if (!(c.depth > 0.0f)) continue;
                moved = true;
                // Push apart along the contact normal, lighter bodies further.
                const Vector3 pushA = c.normal * (c.depth * invA / total);
                // Shares follow inverse mass: masses 1 and 3 with a depth of 0.4 move 0.3 and 0.1.
                // A shape that cannot be pushed has a share of zero.
                const Vector3 pushB = -c.normal * (c.depth * invB / total);
                if (invA > 0.0f) {
                    a.body->gameObject->SetPosition(a.body->gameObject->Position() + pushA);
                    // All active shapes of the body move with it, triggers included, so later
                    // tests and FindPairs see the new place without a rebuild.
                    for (auto& s : shapes_)
                        if (s.active && s.body == a.body) TranslateShape(s, pushA);
                }
                if (invB > 0.0f) {
                    b.body->gameObject->SetPosition(b.body->gameObject->Position() + pushB);
                    for (auto& s : shapes_)
                        if (s.active && s.body == b.body) TranslateShape(s, pushB);
                }
                // Remove the approaching normal velocity; friction takes some of the sliding.
                const Vector3 va = invA > 0.0f ? a.body->velocity : Vector3(0.0f);
                const Vector3 vb = invB > 0.0f ? b.body->velocity : Vector3(0.0f);
                const Vector3 rel = va - vb;
                const float vn = glm::dot(rel, c.normal);
                // The shapes are already separating or at rest along the normal; an impulse here
                // would pull them back together.
                if (vn >= 0.0f) continue;
                // Cancels the whole approach speed with no bounce. A body of mass 2 (total 0.5)
                // hitting static ground at 4 gets jn = 8, and 8 * 0.5 removes all 4.
                const float jn = -vn / total;
                const Vector3 tangent = rel - c.normal * vn;
                const float slide = glm::length(tangent);
                // slide / total would stop the sliding outright, but friction allows at most 0.6
                // of jn. In the same example a slide of 3 asks for 6 and gets 4.8, which leaves a
                // slide of 0.6.
                const float jt = slide > 1e-6f ? std::min(slide / total, kFriction * jn) : 0.0f;
                const Vector3 impulse =
                    c.normal * jn - (slide > 1e-6f ? tangent / slide : Vector3(0.0f)) * jt;
                if (invA > 0.0f) {
                    a.body->velocity += impulse * invA;
                    // The impulse produces no torque; contact simply takes a tenth of the spin.
                    a.body->angularVelocity *= 0.9f;
                }
                if (invB > 0.0f) {
                    b.body->velocity -= impulse * invB;
                    b.body->angularVelocity *= 0.9f;
                }
            }
        }
        // A pass that found no overlap changed nothing, so another would find none either.
        if (!moved) break;
    }
}

void PhysicsSystem::FindPairs() {
    current_.clear();
    // Pairs of two unchanged colliders without bodies touch as they did at the last step: a
    // shape without a body then only meets the bodied ones after it, and its kept pairs are
    // merged in by the index of their b, so current_ stays in pair order.
    const bool reuseStatic = !staticChanged_;
    size_t staticCursor = 0;
    staticPairsNext_.clear();
    staticPairsNextB_.clear();
    // active_ and bodied_ come from BuildShapes.
    size_t bodiedAfter = 0;  // first entry of bodied_ past i
    for (size_t ai = 0; ai < active_.size(); ++ai) {
        const size_t i = active_[ai];
        const WorldShape& a = shapes_[i];
        Collider* ca = colliders_[i];
        while (bodiedAfter < bodied_.size() && bodied_[bodiedAfter] <= i)
            ++bodiedAfter;
        const bool onlyBodied = reuseStatic && a.body == nullptr;
        const std::vector<size_t>& others = onlyBodied ? bodied_ : active_;
        // Suppose static collider 2 has kept pairs with 4 and 7, and bodied collider 5 is tested
        // against it: 4 is merged in before 5, and the call after the loop adds 7.
        auto takeKeptBefore = [&](size_t j) {
            while (onlyBodied && staticCursor < staticPairs_.size() &&
                   staticPairs_[staticCursor].a == ca && staticPairsB_[staticCursor] < j)
                current_.push_back(staticPairs_[staticCursor++]);
        };
        for (size_t k = onlyBodied ? bodiedAfter : ai + 1; k < others.size(); ++k) {
            const size_t j = others[k];
            takeKeptBefore(j);
            const WorldShape& b = shapes_[j];
            Collider* cb = colliders_[j];
            const bool bothStatic = a.body == nullptr && b.body == nullptr;
            if (ca->gameObject == cb->gameObject || (a.body && a.body == b.body)) continue;
            const bool trigger = a.trigger || b.trigger;
            // Nothing pushes triggers apart, so they need no skin and must really touch or
            // overlap.
            const float margin = trigger ? 0.0f : kContactSkin;
            if (!BoundsOverlap(a, b, margin)) continue;
            const Contact c = Test(a, b);
            if (trigger ? c.depth >= 0.0f : c.depth > -kContactSkin) {
                current_.push_back(Pair{ca, cb, trigger, c.point, c.normal});
                if (bothStatic) {
                    // Reached only during a rebuild, since with reuse a static shape meets none
                    // but bodied ones.
                    staticPairsNext_.push_back(current_.back());
                    staticPairsNextB_.push_back(j);
                }
            }
        }
        takeKeptBefore(shapes_.size());
    }
    // With reuse the next lists are empty, and swapping them in would lose the kept pairs.
    if (!reuseStatic) {
        staticPairs_.swap(staticPairsNext_);
        staticPairsB_.swap(staticPairsNextB_);
    }
    staticChanged_ = false;
    // Colliders are kept in creation order, so current_ is already sorted by serials.

    events_.clear();
    cursor_ = 0;
    // Exits first, then enters and contact begins, each in pair order.
    for (int round = 0; round < 2; ++round) {
        // Merges two sorted lists: a pair in both is unchanged and raises nothing, one found only
        // in pairs_ has ended, and one found only in current_ is new.
        size_t i = 0, j = 0;
        while (i < pairs_.size() || j < current_.size()) {
            const bool takeOld = j == current_.size() ||
                                 (i < pairs_.size() &&
                                  KeyLess(pairs_[i].a, pairs_[i].b, current_[j].a, current_[j].b));
            const bool same = i < pairs_.size() && j < current_.size() &&
                              SameKey(pairs_[i].a, pairs_[i].b, current_[j].a, current_[j].b);
            if (same) {
                ++i;
                ++j;
            } else if (takeOld) {
                const Pair& p = pairs_[i++];
                // A solid contact that ends raises no event.
                if (round == 0 && p.trigger)
                    events_.push_back(
                        Event{EventKind::TriggerExit, p.a, p.b, p.point, p.normal, false});
            } else {
                const Pair& p = current_[j++];
                if (round == 1)
                    events_.push_back(
                        Event{p.trigger ? EventKind::TriggerEnter : EventKind::ContactBegin, p.a,
                              p.b, p.point, p.normal, false});
            }
        }
    }
    // Done before Deliver, so a collider disabled in a callback is taken out of this step's pairs
    // by EndPairsOf.
    pairs_.swap(current_);
}

void PhysicsSystem::Deliver() {
    delivering_ = true;
    for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
        // Copied because a callback may clear events_ through OnSceneUnload while this event is
        // still being delivered.
        const Event e = events_[cursor_];
        if (e.cancelled) continue;
        // An earlier callback may have switched a collider off. Its enters and contacts are
        // dropped, but exits still go out so that listeners can balance earlier enters.
        if (e.kind != EventKind::TriggerExit &&
            (!e.a->IsActiveAndEnabled() || !e.b->IsActiveAndEnabled()))
            continue;
        DeliverEvent(e);
    }
    delivering_ = false;
    events_.clear();
    cursor_ = 0;
}

// Searches from the start after each exit because the callback may itself change pairs_ and
// invalidate an iterator. The pair is erased before its exit goes out, so a nested call cannot
// send it twice.
void PhysicsSystem::EndPairsOf(Collider* c) {
    for (;;) {
        auto it = std::find_if(pairs_.begin(), pairs_.end(),
                               [c](const Pair& p) { return p.a == c || p.b == c; });
        if (it == pairs_.end()) return;
        const Pair p = *it;
        pairs_.erase(it);
        // A pair whose enter is still waiting in this step's delivery was never announced.
        bool announced = true;
        // The scan starts after the cursor: the event at the cursor is already being delivered, so
        // its pair counts as announced and gets an exit.
        if (delivering_)
            for (size_t k = cursor_ + 1; k < events_.size(); ++k) {
                Event& e = events_[k];
                if (!e.cancelled && e.kind != EventKind::TriggerExit && e.a == p.a && e.b == p.b) {
                    e.cancelled = true;
                    announced = false;
                }
            }
        if (announced && p.trigger)
            DeliverEvent(Event{EventKind::TriggerExit, p.a, p.b, p.point, p.normal, false});
    }
}

void PhysicsSystem::DeliverEvent(const Event& e) {
    auto sendTo = [&e](Collider* self, Collider* other, Vector3 normal) {
        GameObject* go = self->gameObject;
        if (!go) return;
        Collision collision;
        if (e.kind == EventKind::ContactBegin) {
            Rigidbody* own = self->AttachedRigidbody();
            Rigidbody* theirs = other->AttachedRigidbody();
            collision.gameObject = other->gameObject;
            collision.collider = other;
            collision.rigidbody = theirs;
            collision.point = e.point;
            collision.normal = normal;
            // Measured as seen by the receiver: a ball falling at -5 onto static ground gets +5,
            // while the ground gets -5. A missing body counts as at rest.
            collision.relativeVelocity = (theirs ? theirs->stepVelocity_ : Vector3(0.0f)) -
                                         (own ? own->stepVelocity_ : Vector3(0.0f));
        }
        const auto& components = go->Components();
        // Index walk: a callback may add components to the object.
        for (size_t k = 0; k < components.size(); ++k) {
            Component* c = components[k].get();
            // Checked again for each component, since a callback before it may have destroyed or
            // disabled it or switched the object off.
            if (c->IsDestroyed() || !c->IsEnabled() || !go->ActiveInHierarchy()) continue;
            switch (e.kind) {
                case EventKind::TriggerEnter:
                    Engine::Get().Guarded("trigger enter", c,
                                          [c, other] { c->OnTriggerEnter(*other); });
                    break;
                case EventKind::TriggerExit:
                    Engine::Get().Guarded("trigger exit", c,
                                          [c, other] { c->OnTriggerExit(*other); });
                    break;
                case EventKind::ContactBegin:
                    Engine::Get().Guarded("contact", c,
                                          [c, &collision] { c->OnCollisionEnter(collision); });
                    break;
            }
        }
    };
    // The normal is the direction that moves a out of b, so b receives it reversed.
    sendTo(e.a, e.b, e.normal);
    sendTo(e.b, e.a, -e.normal);
}

}  // namespace tb
