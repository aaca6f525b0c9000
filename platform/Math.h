#pragma once
// Vector and rotation helpers in the game's frame: Y up, Z forward, X right; angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tb {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Quaternion = glm::quat;

namespace Vec3 {
inline constexpr Vector3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 right{1.0f, 0.0f, 0.0f};
}  // namespace Vec3

inline Quaternion IdentityRotation() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// Rotation from Euler degrees: roll (Z) first, then pitch (X), then yaw (Y).
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}
// Euler degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// Rotation whose forward axis is `forward`, keeping `up` as up as far as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);

// Interpolations clamp their factor to 0..1.
float Lerp(float a, float b, float t);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Component-wise lerp of the quaternions, then normalised.
Quaternion NLerp(const Quaternion& a, const Quaternion& b, float t);
// Linear interpolation of angles in degrees along the shorter way.
float LerpAngle(float a, float b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Distance(Vector3 a, Vector3 b);
float AngleBetween(const Quaternion& a, const Quaternion& b);  // degrees
float DeltaAngle(float current, float target);                 // degrees, -180..180
// Rounds to the nearest integer, halves to even (the clock's rounding).
int RoundToInt(float v);

}  // namespace tb
