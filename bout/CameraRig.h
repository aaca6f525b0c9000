#pragma once
// Fight camera rig: eases the rig root toward the fighters (or the combo models during a
// scripted sequence) and turns it with the player's camera tracker; the camera holder below it
// is shaken by landed blows and re-centred afterwards.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class FKManage;

class CameraRig : public Component {
  public:
    Ref<GameObject> Player;
    Ref<GameObject> Enemy;
    float MoveSpeed = 0.2f;
    Ref<GameObject> PivotPoint;
    float ShakeTimer = -1.0f;
    float ShakeAmount = 0.0f;
    Ref<FKManage> GameSets;
    Ref<GameObject> GameCamera;
    Ref<GameObject> MainCamHolder;
    bool isRotate = false;
    // Off: blows still record their shake, but the holder is never jittered (a player's choice).
    bool shakeEnabled = true;

    // Runs once before the first frame step: finds the match director.
    void Start() override;
    // Runs every frame while the match director is enabled: rig easing, holder shake/re-centre.
    void Update() override;
    const char* TypeName() const override { return "CameraRig"; }

    // Records a shake of the camera holder (power in world units, duration in seconds).
    void ShakeCamera(float ShakePwr, float ShakeDur);
    // Pulses the turn toward the furniture target: on for 1 s, then paused for 3 s.
    Routine WaitForWhile();

  private:
    void EaseTowardMidpoint(const GameObject& a, const GameObject& b);
    void ShakeHolder();
};

}  // namespace tb
