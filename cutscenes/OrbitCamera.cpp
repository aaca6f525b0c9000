/*
 * Moves a camera behind a focus object each frame. LateUpdate moves the focus point, lets the
 * automatic alignment turn the yaw, then places the camera, closer in if a box cast hits
 * something. The alignment compares the focus point with its previous value, so the point must be
 * updated first.
 */
#include "cutscenes/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Time.h"

namespace tb {

Vector3 OrbitCamera::CameraHalfExtends() const {
    const Camera& camera = *regularCamera;
    Vector3 half{0.0f};
    // The factor is pi/360, which halves the angle and turns degrees into radians. With a field of
    // view of 60 and a near plane of 0.3, half.y is 0.3 * tan(30 degrees) = 0.173.
    half.y = camera.nearClipPlane * std::tan(camera.fieldOfView * 0.008726646f);
    half.x = half.y * camera.aspect;
    half.z = 0.0f;
    return half;
}

void OrbitCamera::OnValidate() {
    if (maxVerticalAngle < minVerticalAngle) maxVerticalAngle = minVerticalAngle;
}

void OrbitCamera::OnEnable() {
    OnValidate();
    regularCamera = GetComponent<Camera>();
    focusPoint = focus->Position();
    gameObject->SetLocalRotation(OrbitRotation());
}

Quaternion OrbitCamera::OrbitRotation() const {
    return Euler(orbitAngles.x, orbitAngles.y, 0.0f);
}

void OrbitCamera::LateUpdate() {
    UpdateFocusPoint();
    Quaternion lookRotation;
    if (AutomaticRotation()) {
        ConstrainAngles();
        lookRotation = OrbitRotation();
    } else {
        lookRotation = gameObject->LocalRotation();
    }
    const Vector3 lookDirection = lookRotation * Vec3::forward;
    Vector3 lookPosition = focusPoint - lookDirection * distance;

    const Camera& camera = *regularCamera;
    const Vector3 rectOffset = lookDirection * camera.nearClipPlane;
    const Vector3 rectPosition = lookPosition + rectOffset;
    const Vector3 castFrom = focus->Position();
    const Vector3 castLine = rectPosition - castFrom;
    const float castDistance = glm::length(castLine);
    if (castDistance > 0.0f) {
        const Vector3 castDirection = castLine / castDistance;
        RaycastHit hit;
        if (Physics::BoxCast(castFrom, CameraHalfExtends(), castDirection, hit, lookRotation,
                             castDistance, obstructionMask)) {
            // hit.distance places the near plane's centre; subtracting rectOffset steps back to
            // the camera itself.
            lookPosition = castFrom + castDirection * hit.distance - rectOffset;
        }
    }
    gameObject->SetPositionAndRotation(lookPosition, lookRotation);
}

void OrbitCamera::UpdateFocusPoint() {
    previousFocusPoint = focusPoint;
    const Vector3 targetPoint = focus->Position();
    if (focusRadius > 0.0f) {
        const float d = Distance(targetPoint, focusPoint);
        float t = 1.0f;
        // t is the share of the lag that stays: with focusCentering 0.5, half remains after one
        // second, whatever the frame rate.
        if (d > 0.01f && focusCentering > 0.0f)
            t = std::pow(1.0f - focusCentering, Time::unscaledDeltaTime);
        // Caps the lag at focusRadius: 10 units behind with a radius of 5 gives t at most 0.5,
        // leaving 5.
        if (d > focusRadius) t = std::min(t, focusRadius / d);
        focusPoint = targetPoint + (focusPoint - targetPoint) * t;
    } else {
        focusPoint = targetPoint;
    }
}

bool OrbitCamera::AutomaticRotation() {
    if (static_cast<float>(Time::unscaledTime) - lastManualRotationTime < alignDelay) return false;
    const Vector2 movement{focusPoint.x - previousFocusPoint.x,
                           focusPoint.z - previousFocusPoint.z};
    const float m = movement.x * movement.x + movement.y * movement.y;
    if (m < 0.0001f) return false;
    const float headingAngle = GetAngle(movement / std::sqrt(m));
    const float delta = std::abs(DeltaAngle(orbitAngles.y, headingAngle));
    float rate = rotationSpeed * std::min(Time::unscaledDeltaTime, m);
    // Slows the turn near the heading and near its exact opposite: with a range of 45, a delta of
    // 15 or 165 gives a third of the rate.
    if (delta < alignSmoothRange)
        rate *= delta / alignSmoothRange;
    else if (180.0f - delta < alignSmoothRange)
        rate *= (180.0f - delta) / alignSmoothRange;
    const float signedDelta = DeltaAngle(orbitAngles.y, headingAngle);
    if (signedDelta > -rate && signedDelta < rate)
        orbitAngles.y = headingAngle;
    else
        orbitAngles.y += signedDelta > 0.0f ? rate : -rate;
    return true;
}

void OrbitCamera::ConstrainAngles() {
    orbitAngles.x = std::clamp(orbitAngles.x, minVerticalAngle, maxVerticalAngle);
    if (orbitAngles.y < 0.0f)
        orbitAngles.y += 360.0f;
    else if (orbitAngles.y >= 360.0f)
        orbitAngles.y -= 360.0f;
}

float OrbitCamera::GetAngle(Vector2 direction) {
    // Rounding can push a unit vector's component just past 1, where acos gives NaN. acos covers
    // only 0 to 180, so a negative x is mirrored: (-1, 0) gives 360 - 90 = 270.
    const float angle = std::acos(std::clamp(direction.y, -1.0f, 1.0f)) * 57.29578f;
    return direction.x < 0.0f ? 360.0f - angle : angle;
}

}  // namespace tb
