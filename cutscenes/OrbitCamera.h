#pragma once
// A follow camera orbiting a focus object at a fixed distance: its focus point lags behind the
// focus, it turns by itself toward the focus's direction of travel, keeps its pitch within
// limits, and pulls in when scenery comes between the focus and its near plane. No player
// input: the angles change only through the automatic alignment. All on unscaled time.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

namespace tb {

class Camera;

class OrbitCamera : public Component {
  public:
    Ref<GameObject> focus;
    float distance = 5.0f;
    float focusRadius = 5.0f;     // how far the focus point may lag; 0 or less: no lag
    float focusCentering = 0.5f;  // share of the lag removed per second
    float rotationSpeed = 90.0f;  // degrees per second
    float minVerticalAngle = -45.0f;
    float maxVerticalAngle = 45.0f;
    float alignDelay = 5.0f;         // seconds after the last manual rotation
    float alignSmoothRange = 45.0f;  // degrees
    LayerMask obstructionMask = LayerMask::Everything;
    Ref<Camera> regularCamera;
    Vector3 focusPoint{0.0f};
    Vector3 previousFocusPoint{0.0f};
    Vector2 orbitAngles{45.0f, 0.0f};  // pitch, yaw in degrees
    float lastManualRotationTime = 0.0f;

    // Half the near-plane rectangle: the obstruction box's half extents.
    Vector3 CameraHalfExtends() const;

    // Runs when the configuration is set: the pitch limits stay ordered.
    void OnValidate();
    // Runs when the camera becomes active: its camera, focus point and starting rotation.
    void OnEnable() override;
    // Runs every frame after the focus has moved.
    void LateUpdate() override;
    const char* TypeName() const override { return "OrbitCamera"; }

    // Heading in degrees of a unit 2D direction (x world x, y world z), from +z toward +x.
    static float GetAngle(Vector2 direction);

  private:
    void UpdateFocusPoint();
    bool AutomaticRotation();
    void ConstrainAngles();
    Quaternion OrbitRotation() const;
};

}  // namespace tb
