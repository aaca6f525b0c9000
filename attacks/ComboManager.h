#pragma once
// Director of every scripted two-wrestler sequence (combos, hammer, furniture, tag swap, taunts,
// round end) and, through its public fields and those of `ComboRecord`, the bout's shared record of
// which sequence is under way. Other components reach it through `cm_Instance` at the moment of
// use.
#include <memory>
#include <string>
#include <vector>

#include "bout/ComboRecord.h"
#include "platform/ControllerAsset.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace tb {

struct AudioClip;
class PositionTween;
class RotationTween;

using ControllerRef = std::shared_ptr<const ControllerAsset>;

class ComboManager : public ComboRecord {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::vector<ControllerRef> comboPlayersAnimator;  // attacker side of each combo pair
    std::vector<ControllerRef> comboEnemiesAnimator;  // victim side; its length bounds randAnimator
    ControllerRef entry;
    ControllerRef entryRev;
    ControllerRef hammerAttack;
    ControllerRef hammerAttackRev;
    const AudioClip* hammerPain = nullptr;
    ControllerRef winner;
    ControllerRef loser;
    ControllerRef chairTableAttack;
    ControllerRef chairTableAttackRev;
    ControllerRef HandTouch;
    ControllerRef EntryAfterHandTouch;
    ControllerRef idleState;
    Ref<GameObject> chairOnGround;
    Ref<GameObject> stairOnGround;
    Ref<GameObject> tableOnGround;
    Ref<GameObject> hammerOnGround;
    Ref<GameObject> hammerAttackButton;
    Ref<GameObject> playerComboButton;  // carries a Button
    Ref<GameObject> fillButton;
    Ref<GameObject> tempPos;                      // player side tag point
    Ref<GameObject> tempPos_E;                    // opponent side tag point
    Ref<GameObject> _Camera;                      // carries a position tween and a rotation tween
    std::vector<Ref<GameObject>> roundEndPoints;  // child 0 loser's spot, child 1 winner's

    // The director of the running bout scene.
    static inline Ref<ComboManager> cm_Instance;

    // --- Working state -----------------------------------------------------------------------
    int randAnimator = 0;       // combo pair of the next combo
    int hammerAttackCount = 0;  // 1 close swing, 2 heavy swing, 0 none yet
    int comboRandForEnemy = 0;
    int TempValue1st = 0;  // player side's roster indices at the bout start
    int TempValuse2nd = 0;
    int TempValue1st_E = 0;  // opponent side's indices at the bout start
    int TempValuse2nd_E = 0;
    bool ComboDisabler = false;
    bool isComboActive = false;
    bool isPostioned = false;
    bool isComboOver = false;
    bool isEntryCombo = false;
    bool isPlayerInside = false;
    bool isEnemyInside = false;
    bool ishammerPicked = false;
    bool hammerAttackGreater1 = false;
    bool hammerButtonClick = false;
    bool hammerButtonClickByPlayer = false;
    bool hammerAttackHappening = false;
    bool isEnemyAttacking = false;
    bool isChairButtonPressed = false;
    bool isChairNear = false;
    bool isTableNear = false;
    bool isStairNear = false;
    bool isChairNear_Enemy = false;
    bool isTableNear_Enemy = false;
    bool isStairNear_Enemy = false;
    bool isEnemyChairAttack = false;
    bool isRoundEned = false;
    bool isSecondCall = false;
    bool isPlayerEnter = false;
    bool isSecondCallForEnemy = false;
    bool isEnemyEnter = false;
    bool IsAttackByEnemy = false;
    std::string hammerPerson;
    std::string winnerPerson;
    Ref<RotationTween> rot;  // tweens last added to `_Camera` by the camera return
    Ref<PositionTween> pos;
    Vector3 lastPos{0.0f};  // target of the last tag or round-end camera view
    Vector3 lastRot{0.0f};  // Euler degrees

    // --- Lifecycle ---------------------------------------------------------------------------
    // Runs once before the first step: publishes the director and sets the starting record.
    void Start() override;
    // Runs every frame: combo button, opponent combo attempt, taunt triggers.
    void Update() override;
    const char* TypeName() const override { return "ComboManager"; }

    // --- Operations called by other components (person arguments: "Player" / "Enemy") -------
    void OnComboClick(const std::string& _comboPerson);
    void HammerAttack(const std::string& HammerAttackPerson);
    void ChairTableAttack(const std::string& HammerAttackPerson);
    void onAnimationComplete();
    void OnTauntCall();
    void LookAtTarget();
    void OnAttackComplete();
    void PainByHammer();
    // Health watch of a knocked-out fighter: starts the round-end staging for the winner.
    void RoundEnd(const std::string& _winner) override;
    GameObject& FurnitureCameraTarget(const GameObject& comboModel) const override;
    void SecondPlayerCall();
    void SecondEnemyCall();
    void CameraZoomIn();
    void CameraZoomOut();

    // --- Own operations (delayed calls by name) ----------------------------------------------
    void EnemyComboTurnOn();
    void WaitForLoser();
    // End the player's / the opponent's taunt.
    void EnemyTaunt();
    void PlayerTauntDelay();

    // --- Shared model swaps of every sequence -------------------------------------------------
    // Combo models take the fighters' poses and replace them.
    void SwapToComboModels();
    // Fighters take the combo models' poses and come back.
    void SwapToFightingModels();
};

}  // namespace tb
