#pragma once
// The car entrance's director: the player's side rides in on the car, the camera circling it
// through its pose table at each cue of the car's route; a fade covers the change to the
// opponent's side, and the second fade hands over to the bout 2 s later.
#include <array>

#include "cutscenes/CameraSteps.h"
#include "cutscenes/EntranceDirector.h"

namespace tb {

class CutSceneManager : public EntranceDirector {
  public:
    Ref<GameObject> car;      // carries a path follower, authored disabled
    Ref<GameObject> _Camera;  // with authored position, rotation and field-of-view tweens
    Vector3 lastToPos{0.0f};
    Vector3 lastToRot{0.0f};
    float lastFOV = 60.0f;
    int counter = -1;
    Ref<RotationTween> rot;
    Ref<PositionTween> pos;
    Ref<FieldOfViewTween> fov;

    static constexpr float kStepSeconds = 2.0f;
    static const std::array<CameraPose, 6> kCameraTable;

    // Runs once when the car entrance's root becomes active: opening pose, then the player side.
    void Start() override;
    const char* TypeName() const override { return "CutSceneManager"; }

    void YouEntry();
    // 0.5 s after the first step: the car sets off.
    void WaitingForOn();
    // Cues of the car's route.
    void EnemyEntry();
    void CameraMovementManager();
    // 2 s after the second fade.
    void WaitForPlay() override;

  protected:
    float HandOverDelay() const override { return 2.0f; }
    const char* EntranceName() const override { return "car"; }

  private:
    CameraPath Path() { return {lastToPos, lastToRot, lastFOV, counter, rot, pos, fov}; }
};

}  // namespace tb
