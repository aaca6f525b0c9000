#pragma once
// The fight camera rig: the rig root with its CameraRig, the camera holder, the camera (also
// the object the match director eases between its start-up and in-game poses, and the one the
// scripted views tween), the combo director's framing pivot with its "Zoom" controller, and
// the two rotation markers of the director's camera poses.
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace tb {

class CameraRig;

struct CameraRigParts {
    GameObject* rig = nullptr;
    CameraRig* cameraRig = nullptr;
    GameObject* holder = nullptr;
    GameObject* camera = nullptr;
    GameObject* cameraPivot = nullptr;
    GameObject* startUpRot = nullptr;
    GameObject* gameRot = nullptr;
};

// Camera poses relative to the holder: a wide shot before the bell, the fight framing after.
inline constexpr Vector3 kCameraStartUp{0.6f, 2.7f, -6.6f};
inline constexpr Vector3 kCameraStartUpEuler{17.0f, 0.0f, 0.0f};
inline constexpr Vector3 kCameraInGame{0.35f, 1.7f, -4.4f};
inline constexpr Vector3 kCameraInGameEuler{9.0f, 0.0f, 0.0f};
inline constexpr float kFightFieldOfView = 47.0f;

CameraRigParts BuildCameraRig(GameObject* parent);

}  // namespace tb
