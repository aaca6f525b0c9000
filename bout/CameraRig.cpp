/*
 * Moves the rig each frame toward the midpoint of two fighters or combo models, then a step toward
 * the player, and finally shakes or re-centres the camera holder. The flags in ComboRecord pick
 * the pair and the rotation to follow; the first matching branch wins. ShakeCamera just stores
 * strength and duration, which Update uses up on later frames. WaitForWhile and Update share
 * `isRotate` to pulse the furniture turn.
 */
#include "bout/CameraRig.h"

#include <cmath>

#include "bout/ComboRecord.h"
#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Share of the remaining turn taken per call: for a small angle, 0.03 leaves about half after 23
// calls and 0.015 after 46.
constexpr float kTrackerTurn = 0.03f;
constexpr float kSequenceTurn = 0.015f;

void TurnToward(GameObject& rig, const GameObject& toward, float factor) {
    rig.SetRotation(NLerp(rig.Rotation(), toward.Rotation(), factor));
}

}  // namespace

void CameraRig::Start() {
    GameObject* settings = Engine::Get().FindWithTag("GameSettings");
    if (!settings) throw MissingReference("CameraRig: no object tagged GameSettings");
    GameSets = settings->GetComponent<FKManage>();
    isRotate = false;
}

void CameraRig::EaseTowardMidpoint(const GameObject& a, const GameObject& b) {
    // Same as (a + b) / 2: with x at 4 and 2 this is 1 + 2 = 3. The default MoveSpeed then covers
    // a fifth of the gap per call.
    const Vector3 midpoint = (a.Position() - b.Position()) * 0.5f + b.Position();
    gameObject->SetPosition(Lerp(gameObject->Position(), midpoint, MoveSpeed));
}

void CameraRig::Update() {
    if (GameSets == nullptr || !GameSets->IsEnabled()) return;
    const FKManage& director = *GameSets;

    // The frame that first picks up the fighters does not move the rig; easing starts on the next
    // one.
    if (Player == nullptr || Enemy == nullptr) {
        if (Player == nullptr) Player = director.LocalPlayer;
        if (Enemy == nullptr) Enemy = director.Enemy;
    } else {
        // Taken again each frame, so the rig follows when the director switches to another fighter
        // object.
        Player = director.LocalPlayer;
        Enemy = director.Enemy;

        const ComboRecord& combos = *ComboRecord::record_Instance;
        const LevelManager& roster = *LevelManager::level_Manager;
        GameObject& rig = *gameObject;
        // Tested before the taunt pause, so a hammer attack keeps the rig moving even if both
        // flags are set.
        if (combos.isHammerAttackHappend) {
            EaseTowardMidpoint(*roster.PlayerCombo(), *roster.EnemyCombo());
        } else if (combos.tauntDelay) {
            // Taunt pause: hold the framing, only follow the player below.
        } else if (roster.PlayerFighter()->ActiveInHierarchy()) {
            User_Stats* stats = Player->GetComponent<User_Stats>();
            if (!stats) throw MissingReference("CameraRig: player fighter has no User_Stats");
            TurnToward(rig, *stats->CameraTracker, kTrackerTurn);
            EaseTowardMidpoint(*Player, *Enemy);
        } else if (combos.comboPerson == "Enemy") {
            TurnToward(rig, *roster.PlayerCombo(), kSequenceTurn);
            EaseTowardMidpoint(*roster.PlayerCombo(), *roster.EnemyCombo());
        } else if (combos.chairAttackPressed) {
            // The flag reads the other way round: the rig turns while it is false and holds its
            // rotation while it is true.
            if (!isRotate) {
                StartCoroutine(WaitForWhile(), "WaitForWhile");
                const Ref<GameObject> victim = combos.chairTablePerson == "Player"
                                                   ? roster.EnemyCombo()
                                                   : roster.PlayerCombo();
                TurnToward(rig, combos.FurnitureCameraTarget(*victim), kSequenceTurn);
            }
            EaseTowardMidpoint(*roster.PlayerCombo(), *roster.EnemyCombo());
        } else {
            TurnToward(rig, *roster.EnemyCombo(), kSequenceTurn);
            EaseTowardMidpoint(*roster.PlayerCombo(), *roster.EnemyCombo());
        }
        // Second easing of the frame: the rig settles between the midpoint and the player.
        rig.SetPosition(Lerp(rig.Position(), Player->Position(), MoveSpeed));
    }

    // The timer counts down inside ShakeHolder, so at exactly 0 the holder still jitters once; a
    // negative value hands it back to re-centring.
    if (ShakeTimer < 0.0f || !shakeEnabled)
        MainCamHolder->SetLocalPosition(
            Lerp(MainCamHolder->LocalPosition(), Vec3::zero, MoveSpeed));
    else
        ShakeHolder();
}

// Jitters the holder while the shake lasts; once the timer runs out the re-centring above
// eases it back. The pattern is a fixed oscillation so the shared random stream is untouched.
void CameraRig::ShakeHolder() {
    GameObject& holder = *MainCamHolder;
    const float t = static_cast<float>(Time::time);
    // The two axes swing at different rates and phases, so the path is not a straight line; each
    // stays within ShakeAmount and depth stays 0.
    holder.SetLocalPosition(Vector3(std::sin(t * 91.0f), std::sin(t * 117.0f + 1.3f), 0.0f) *
                            ShakeAmount);
    ShakeTimer -= Time::deltaTime;
}

// A new shake replaces the running one, even if it is weaker or shorter.
void CameraRig::ShakeCamera(float ShakePwr, float ShakeDur) {
    ShakeAmount = ShakePwr;
    ShakeTimer = ShakeDur;
}

Routine CameraRig::WaitForWhile() {
    co_await WaitForSeconds{1.0f};
    isRotate = true;
    co_await WaitForSeconds{3.0f};
    isRotate = false;
}

}  // namespace tb
