/*
 * Moves a camera along a pose table, one row per call, chaining each move from the targets of the
 * one before. TakeOpeningPose supplies the first starting values and leaves the counter to the
 * caller, which sets it to -1 so that the first StepCamera reaches row 0.
 */
#include "cutscenes/CameraSteps.h"

#include "platform/Ref.h"

namespace tb {

namespace {

template <class T>
T& Authored(const GameObject& camera, const char* what) {
    T* tween = camera.GetComponent<T>();
    if (!tween) throw MissingReference("CUT: " + camera.name + " has no " + what);
    return *tween;
}

}  // namespace

void TakeOpeningPose(const GameObject& camera, const CameraPath& path) {
    path.lastToPos = Authored<PositionTween>(camera, "position tween").to;
    path.lastToRot = Authored<RotationTween>(camera, "rotation tween").to;
    path.lastFOV = Authored<FieldOfViewTween>(camera, "field-of-view tween").to;
}

int StepCamera(GameObject& camera, std::span<const CameraPose> table, float duration,
               const CameraPath& path) {
    // Counts on even past the end: with six rows the seventh call makes it 6 and returns -1
    // without touching the camera.
    path.counter += 1;
    if (path.counter < 0 || path.counter >= static_cast<int>(table.size())) return -1;
    const CameraPose& row = table[static_cast<size_t>(path.counter)];

    // With rotateAtOnce set, from and to are equal, which holds the rotation fixed for the whole
    // step.
    path.rot = camera.AddComponent<RotationTween>(
        TweenDef{.from = row.rotateAtOnce ? row.rotation : path.lastToRot,
                 .to = row.rotation,
                 .duration = duration,
                 .ignoreTimeScale = true});
    path.pos = camera.AddComponent<PositionTween>(TweenDef{
        .from = path.lastToPos, .to = row.position, .duration = duration, .ignoreTimeScale = true});
    // The authored field-of-view tween is re-targeted; it plays again once it had finished.
    FieldOfViewTween& fov = Authored<FieldOfViewTween>(camera, "field-of-view tween");
    path.fov = &fov;
    fov.from = path.lastFOV;
    fov.to = row.fieldOfView;
    fov.duration = duration;
    fov.ignoreTimeScale = true;
    if (!fov.IsRunning()) fov.Begin();

    // Stored last, since the tweens above start from the previous values.
    path.lastFOV = row.fieldOfView;
    path.lastToPos = row.position;
    path.lastToRot = row.rotation;
    return path.counter;
}

}  // namespace tb
