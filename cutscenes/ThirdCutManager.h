#pragma once
// The run entrance's director: every runner starts together; the camera rides on the player's
// runner and steps through its pose table at the route's markers (the runners, `Victory`, call
// the steps and the fade); after the fade the opponent's side runs with its own camera, and the
// opponent's runner hands over to the bout.
#include <array>

#include "cutscenes/CameraSteps.h"
#include "cutscenes/EntranceDirector.h"

namespace tb {

class ThirdCutManager : public EntranceDirector {
  public:
    Ref<GameObject> pathContainer1;
    Ref<GameObject> pathContainer2;
    bool isReachNear1 = false;
    bool isReachNear2 = false;
    Ref<GameObject> _Camera;   // player-side camera
    Ref<GameObject> _camera2;  // opponent-side camera
    Vector3 lastToPos{0.0f};
    Vector3 lastToRot{0.0f};
    float lastFOV = 60.0f;
    int counter = -1;  // the runners advance it too
    Ref<RotationTween> rot;
    Ref<PositionTween> pos;
    Ref<FieldOfViewTween> fov;

    // The running run-entrance director.
    static inline Ref<ThirdCutManager> t_Instance;

    static constexpr float kStepSeconds = 3.0f;
    static const std::array<CameraPose, 6> kPlayerTable;
    static const std::array<CameraPose, 6> kEnemyTable;

    // Runs when the run entrance's root becomes active, before the first step: holds the runners.
    void OnEnable() override;
    // Runs once after that: opening pose, then the player side.
    void Start() override;
    const char* TypeName() const override { return "ThirdCutManager"; }

    void YouEntry();
    // 0.1 s after the first step: every runner starts.
    void WaitingforCall();
    void EnemyEntry();
    void CameraMovementManagerPlayer();
    void CameraMovementManagerEnemy();
    // 2 s after the second fade.
    void WaitForPlay() override;

  protected:
    float HandOverDelay() const override { return 2.0f; }
    const char* EntranceName() const override { return "run"; }

  private:
    CameraPath Path() { return {lastToPos, lastToRot, lastFOV, counter, rot, pos, fov}; }
    void SetRunnersAnimating(bool on);
};

}  // namespace tb
