#pragma once
// Director of every scripted two-wrestler sequence (combos, hammer, furniture, tag swap, taunts,
// round end) and, through its public fields and those of `ComboRecord`, the bout's shared record of
// which sequence is under way. Other components reach it through `cm_Instance` at the moment of
// use.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bout/ComboRecord.h"
#include "platform/ControllerAsset.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "state/SequenceTally.h"

namespace tb {

struct AudioClip;
class Animator;
class LevelManager;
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
    std::vector<Ref<GameObject>> ringPosts;       // the end-of-round shot is kept clear of them
    // Scene wiring to the HUD (which sits above this folder): the object whose audio source
    // plays the bout music, and the HUD's closing countdown.
    Ref<GameObject> boutMusic;
    std::function<void()> lastCounter;
    // Off (a player's choice): the combo's slow-motion beat plays at full speed.
    bool slowMotion = true;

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

    // Sequences that ended in this bout, per side; the bout report prints them.
    SequenceTally tally;

    // --- Lifecycle ---------------------------------------------------------------------------
    // Runs once before the first step: publishes the director and sets the starting record.
    void Start() override;
    // Runs every frame: the checks that start and steer every sequence, in a fixed order
    // (tag walks and entries, combo button, combo closing in, opponent combo attempt, taunts,
    // props, hammer, round-end meeting); each reads the fields as the earlier ones left them.
    // After the knock-out the hidden fighters follow the staged wrestlers.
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
    // Combo-button cooldown of t seconds (no flow of the game calls it).
    void PlayerComboButtonNonIteractive(float t);

    // --- Own operations (frame step, delayed calls and timed sequences by name) --------------
    void EnemyComboTurnOn();
    void AttackCallFunc_Enemy();
    void SP_Entry();
    void SE_Entry();
    void AnimationSpeedSlower();
    void AnimationSpeedFaster();
    void WaitForHammer();
    void WaitForHammerAttack();
    void EnemyDelayForAttack();
    void AttackByEnemy();
    void Wait();
    void WaitForLoser();
    // End the player's / the opponent's taunt.
    void EnemyTaunt();
    void PlayerTauntDelay();

    // --- Shared steps of every sequence -------------------------------------------------------
    // Opening step: both combo models take their fighters' poses, then replace them (player
    // combo on, player off, opponent combo on, opponent off). Refused once the round is over
    // unless it is the round end's own swap.
    void SwapToComboModels();
    // Closing step: both fighters take the combo models' poses and come back. Refused once the
    // round is over: the staged ending keeps the combo models to the end of the bout.
    void SwapToFightingModels();
    // Tweens `_Camera` back from the last tag or round-end view to its fight framing (2.5 s).
    void CameraReturn();

    // --- Helpers for the sequences (the roster's current indices at each call) --------------
    // The knock-out has been handed over: no sequence may start or swap back any more.
    bool RoundIsOver() const override { return !winnerPerson.empty(); }
    // Combo model of the side named by a person name ("Player" / "Enemy"); the victim's is the
    // other side's. Any other name stops the caller's step.
    Ref<GameObject> AttackerCombo(const std::string& person) const;
    Ref<GameObject> VictimCombo(const std::string& person) const;
    // Fighting model of the other side than `person` (where a sequence's damage lands).
    Ref<GameObject> VictimFighter(const std::string& person) const;
    // Player combo model turns to face the opponent combo model, then the reverse.
    void FaceEachOther() const;
    // The controller of a sequence object; a missing one stops the caller's step.
    static Animator& ControllerOf(const Ref<GameObject>& object);
    // Counts a finished sequence for the bout report and writes its trace line.
    void NoteSequenceEnd(SequenceKind kind, const std::string& person);
    // Writes the trace line of a sequence that starts.
    void NoteSequenceStart(SequenceKind kind, const std::string& person) const;

  private:
    void AimEndOfRoundShot(const Ref<GameObject>& winnerFighter, const GameObject& winnerCombo,
                           const GameObject& loserCombo);
    Routine DelayForCombo(std::string _comboPerson);
    Routine PlayerComboButtonIteractive(float time);
    // Frame-step parts, in their order.
    void TagWalks();
    void OfferCombo();
    void CloseInCombo();
    void OpponentComboAttempt();
    void TauntTriggers();
    void PlayerAtProp();
    void OpponentAtProp();
    void HammerInHand();
    void HammerButton();
    void OpponentGoesForHammer();
    void RoundEndMeeting();
    void KeepFightersWithTheStaging();
    // The round end's swap: the only one allowed once the round is over.
    void SwapForStaging();
    // Fighters take their combo models' poses and replace them, the player side first.
    static void PutBack(const Ref<GameObject>& playerFighter, const Ref<GameObject>& playerCombo,
                        const Ref<GameObject>& opponentFighter,
                        const Ref<GameObject>& opponentCombo);
};

}  // namespace tb
