/*
 * Runs the car entrance from timers and route cues. Start takes the camera's opening pose and
 * schedules the car's departure; the route's cues then step the camera and, through EnemyEntry,
 * change sides. WaitForPlay ends it by handing control to the entrance switch.
 */
#include "cutscenes/CutSceneManager.h"

#include "cutscenes/AllCutSceneManager.h"
#include "cutscenes/EntranceTrace.h"
#include "platform/PathFollower.h"

namespace tb {

const std::array<CameraPose, 6> CutSceneManager::kCameraTable = {{
    {{0.035f, 4.22f, 9.78f}, {10.34f, 180.0f, 4.4f}, 50.0f},
    {{-7.67f, 4.22f, 3.66f}, {10.34f, 110.0f, -1.3028f}, 50.0f},
    {{-4.66f, 3.07f, -7.46f}, {10.34f, 50.7f, -2.603f}, 40.0f},
    {{2.76f, 3.06f, -7.46f}, {10.34f, -29.299f, -4.77f}, 50.0f},
    {{5.82f, 3.09f, -0.78f}, {10.34f, -85.7f, -1.77f}, 50.0f},
    {{5.22f, 3.25f, 6.13f}, {10.34f, -1.33f, 6.13f}, 50.0f},
}};

void CutSceneManager::Start() {
    TakeOpeningPose(*_Camera, Path());
    counter = -1;
    fade->SetActive(false);
    Invoke("WaitingForOn", 0.5f, [this] { WaitingForOn(); });
    YouEntry();
}

void CutSceneManager::YouEntry() {
    PlacePlayerSide();
}

void CutSceneManager::WaitingForOn() {
    Ref<PathFollower>(car->GetComponent<PathFollower>())->SetEnabled(true);
}

void CutSceneManager::EnemyEntry() {
    TakeOpeningPose(*_Camera, Path());
    // Back to -1, so the first camera cue on the opponent's side starts again at row 0.
    counter = -1;
    PlaceOpponentSide();
    TraceEntrance("side", "car", "opponent", 1);
}

void CutSceneManager::CameraMovementManager() {
    const int row = StepCamera(*_Camera, kCameraTable, kStepSeconds, Path());
    if (row >= 0) TraceEntrance("camera", "car", "row", row);
}

void CutSceneManager::WaitForPlay() {
    // The switch publishes all_Instance before it activates this entrance's root, so it is set by
    // now.
    AllCutSceneManager::all_Instance->GamePlay_CarCut();
}

}  // namespace tb
