/*
 * Assembles the fight camera as a small tree of objects and hands back pointers to its pieces. The
 * rig root carries the holder and the holder carries the camera, so moving either of them moves
 * the camera while its own pose stays relative to the holder. The framing pivot and the two
 * rotation markers hang off the rig beside the holder. The CameraRig component comes last, once
 * the objects it points at exist.
 */
#include "scenes/CameraRigBuilder.h"

#include "bout/CameraRig.h"
#include "bout/CloseFraming.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "scenes/RosterBuilder.h"

namespace tb {

CameraRigParts BuildCameraRig(GameObject* parent) {
    CameraRigParts parts;
    // Starts where it settles between the fighters' midpoint and the player.
    const Vector3 settled = kPlayerStart + (kEnemyStart - kPlayerStart) * 0.22f;
    parts.rig = CreateObject({.name = "CameraRig", .parent = parent, .position = settled});
    parts.holder = CreateObject({.name = "MainCamHolder", .parent = parts.rig});
    parts.camera = CreateObject({.name = "GameCamera",
                                 .parent = parts.holder,
                                 .position = kCameraStartUp,
                                 .euler = kCameraStartUpEuler});
    parts.camera->AddComponent<Camera>(CameraDef{.fieldOfView = kFightFieldOfView,
                                                 .nearClipPlane = 0.1f,
                                                 .farClipPlane = 200.0f,
                                                 .depth = 1.0f,
                                                 .backgroundColor = Color::Rgb(12, 12, 18)});
    // The scripted views (tag, round end) tween the camera from the fight framing; they are
    // switched on by the sequence that needs them.
    auto* moveTween = parts.camera->AddComponent<PositionTween>(
        TweenDef{.from = kCameraInGame, .to = kCameraInGame, .duration = 1.5f});
    // Both ends are the in-game pose, so a sequence has to set another target before any movement
    // shows. Left running here, the tween would pull the camera off its start-up pose.
    moveTween->SetEnabled(false);
    auto* turnTween = parts.camera->AddComponent<RotationTween>(
        TweenDef{.from = kCameraInGameEuler, .to = kCameraInGameEuler, .duration = 1.5f});
    turnTween->SetEnabled(false);

    parts.cameraPivot = CreateObject({.name = "CameraPivot", .parent = parts.rig});
    parts.cameraPivot->AddComponent<Animator>(
        AnimatorDef{.controller = ControllerAssets::Get("zoom"), .applyRootMotion = false});
    // Needs the Camera component added above: the framing sits on the pivot but is handed the
    // camera itself.
    parts.cameraPivot->AddComponent<CloseFraming>()->camera = parts.camera->GetComponent<Camera>();

    parts.startUpRot =
        CreateObject({.name = "StartUpRot", .parent = parts.rig, .euler = kCameraStartUpEuler});
    parts.gameRot =
        CreateObject({.name = "GameRot", .parent = parts.rig, .euler = kCameraInGameEuler});

    parts.cameraRig = parts.rig->AddComponent<CameraRig>();
    parts.cameraRig->MoveSpeed = 0.2f;
    parts.cameraRig->ShakeTimer = -1.0f;
    parts.cameraRig->PivotPoint = parts.cameraPivot;
    parts.cameraRig->GameCamera = parts.camera;
    parts.cameraRig->MainCamHolder = parts.holder;
    return parts;
}

}  // namespace tb
