/*
 * Builds, blends and measures rotations, along with scalar and vector helpers. Angles are degrees
 * at the interface and radians only inside the glm calls. Blend factors go through Clamp01, so a
 * factor outside 0..1 stops at an end instead of overshooting.
 */
#include "platform/Math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtx/euler_angles.hpp>

namespace tb {

Quaternion Euler(Vector3 d) {
    // Most objects are built unrotated: the product below is exactly the identity then (for
    // +0 angles; a -0 leaves signed zeros, so it takes the long way).
    if (std::bit_cast<uint32_t>(d.x) == 0 && std::bit_cast<uint32_t>(d.y) == 0 &&
        std::bit_cast<uint32_t>(d.z) == 0)
        return IdentityRotation();
    const Vector3 r = glm::radians(d);
    const Quaternion qx = glm::angleAxis(r.x, Vec3::right);
    const Quaternion qy = glm::angleAxis(r.y, Vec3::up);
    const Quaternion qz = glm::angleAxis(r.z, Vec3::forward);
    return glm::normalize(qy * qx * qz);
}

// Brings an angle into [0, 360): -90 becomes 270. Values from 359.9999 up snap to 0, so rounding
// noise just below zero does not read as a full turn.
static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w >= 359.9999f) w = 0.0f;
    return w;
}

Vector3 EulerAngles(const Quaternion& q) {
    float y = 0, x = 0, z = 0;
    // The YXZ order must match the product in Euler, or the angles would not rebuild the same
    // rotation.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return Vector3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < 1e-6f) return IdentityRotation();
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // The cross product vanishes when up is parallel to forward, as when looking straight up.
    // World Z then stands in for up, and if forward lies along Z as well, X is taken as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3::forward, f);
    if (glm::length(r) < 1e-6f) r = Vec3::right;
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion NLerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation, so flipping b on a negative dot product blends along the
    // shorter way.
    Quaternion bb = glm::dot(a, b) < 0.0f ? -b : b;
    Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                 a.z + (bb.z - a.z) * t);
    return glm::normalize(r);
}

// From 350 to 10 the raw difference is -340, which becomes +20.
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, and the cap at 1 keeps rounding from pushing
    // acos out of its domain.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = AngleBetween(from, to);
    // Also keeps the division below away from a zero angle.
    if (angle < 1e-4f) return to;
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistance || len < 1e-9f) return target;
    return current + d / len * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Distance(Vector3 a, Vector3 b) {
    return glm::length(a - b);
}

int RoundToInt(float v) {
    // Halves go to even under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace tb
