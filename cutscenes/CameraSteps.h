#pragma once
// The camera moves of the car and run entrances: each cue steps the camera on to the next row
// of its side's pose table, with new position and rotation tweens from the previous step's
// targets and the camera's own field-of-view tween re-targeted. Poses are relative to the
// camera's parent.
#include <span>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Tween.h"

namespace tb {

struct CameraPose {
    Vector3 position{0.0f};
    Vector3 rotation{0.0f};  // Euler degrees
    float fieldOfView = 60.0f;
    bool rotateAtOnce = false;  // the step starts at this rotation instead of turning to it
};

// Where the camera path stands: the last step's targets and the tweens it made.
struct CameraPath {
    Vector3& lastToPos;
    Vector3& lastToRot;
    float& lastFOV;
    int& counter;
    Ref<RotationTween>& rot;
    Ref<PositionTween>& pos;
    Ref<FieldOfViewTween>& fov;
};

// The camera's authored opening pose: the targets of its first position, rotation and
// field-of-view tweens.
void TakeOpeningPose(const GameObject& camera, const CameraPath& path);

// counter += 1, then moves `camera` to that row over `duration` unscaled seconds; past the
// table's end the camera stays. Returns the row stepped to, or -1.
int StepCamera(GameObject& camera, std::span<const CameraPose> table, float duration,
               const CameraPath& path);

}  // namespace tb
