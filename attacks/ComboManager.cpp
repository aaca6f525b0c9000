#include "attacks/ComboManager.h"

#include "bout/User_Stats.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Copies position and rotation from one model of a wrestler to another.
void TakePose(const Ref<GameObject>& to, const Ref<GameObject>& from) {
    to->SetPositionAndRotation(from->Position(), from->Rotation());
}

}  // namespace

void ComboManager::Start() {
    if (cm_Instance == nullptr) cm_Instance = this;

    playerComboButton->SetActive(true);
    fillButton->SetActive(true);
    cameraPivot->SetActive(true);

    tauntOfEnemy = tauntOfPlayer = tauntDelay = false;
    isComboActive = isPostioned = forEnemyReaction = forPlayerReaction = false;
    isComboOver = isEntryCombo = isPlayerInside = isEnemyInside = false;
    ishammerPicked = hammerAttackGreater1 = hammerButtonClick = hammerButtonClickByPlayer = false;
    isHammerAttackHappend = isEnemyAttacking = false;
    isChairButtonPressed = isChairNear = isTableNear = isStairNear = false;
    isChairNear_Enemy = isTableNear_Enemy = isStairNear_Enemy = false;
    chairAttackPressed = isEnemyChairAttack = isRoundEned = false;
    isSecondCall = isPlayerEnter = isSecondCallForEnemy = isEnemyEnter = false;
    IsAttackByEnemy = false;
    // No hammer attack before the bout's first combo has ended.
    ComboDisabler = true;
    hammerAttackHappening = true;

    cameraViewValue = 47.0f;
    enemyComboCounter = randAnimator = hammerAttackCount = comboRandForEnemy = 0;
    comboPerson = "Player";

    Animator& zoom = ControllerOf(cameraPivot);
    zoom.SetEnabled(true);
    zoom.SetInteger("Zoom", 1);

    const LevelManager& roster = *LevelManager::level_Manager;
    TempValue1st = roster.playerRand;
    TempValuse2nd = roster.s_playerRand;
    TempValue1st_E = roster.enemyRand_1;
    TempValuse2nd_E = roster.s_enemyRand;
}

void ComboManager::Update() {
    // The tag walks, the combo closing-in, the prop and hammer checks and the round-end meeting
    // belong to the scripted sequences, which are staged later; a plain bout needs only the
    // combo button, the opponent's combo counter and the taunts.

    // The roster and the fighters are looked up where each check needs them, so a missing roster
    // or a bad index stops only the checks from that one on.
    const Ref<LevelManager>& roster = LevelManager::level_Manager;

    // Combo button.
    const bool offered = ComboDisabler && roster->PlayerFighter()->ActiveSelf() &&
                         !(isPlayerInside && isEnemyInside);
    Button* button = playerComboButton->GetComponent<Button>();
    if (!button) throw MissingReference("COMBO: playerComboButton has no Button");
    button->interactable = offered;
    fillButton->SetActive(offered);

    // Opponent combo attempt: reset even when the opponent fighter is switched off.
    if (enemyComboCounter == 2) {
        enemyComboCounter = 0;
        if (roster->EnemyFighter()->ActiveSelf()) EnemyComboTurnOn();
    }

    // Taunts wait until the fighters are apart.
    const Ref<GameObject> player = roster->PlayerFighter();
    const Ref<GameObject> opponent = roster->EnemyFighter();
    if (Distance(opponent->Position(), player->Position()) > 1.4f) {
        if (tauntOfEnemy) {
            tauntDelay = true;
            tauntOfEnemy = false;
            ControllerOf(player).SetInteger("PlayerTaunt", Random::Range(1, 4));
            Invoke("EnemyTaunt", 2.0f, [this] { EnemyTaunt(); });
        }
        if (tauntOfPlayer) {
            tauntOfPlayer = false;
            ControllerOf(opponent).SetInteger("EnemyTaunt", Random::Range(1, 4));
            Invoke("PlayerTauntDelay", 2.0f, [this] { PlayerTauntDelay(); });
        }
    }
}

void ComboManager::EnemyComboTurnOn() {
    comboRandForEnemy = Random::Range(0, 2);
    if (comboRandForEnemy == 0) OnComboClick("Enemy");
}

// --- Sequences staged later: these keep the bout going meanwhile --------------------------

void ComboManager::OnComboClick(const std::string& _comboPerson) {
    // Combo staging comes later; a request is dropped, as a refused one is.
}

void ComboManager::onAnimationComplete() {
    // Raised only by combo staging, which comes later.
}

void ComboManager::OnTauntCall() {
    // Raised only by combo staging, which comes later.
}

void ComboManager::LookAtTarget() {}

void ComboManager::RoundEnd(const std::string& _winner) {
    // The staging walk (spots, combo models, winner and loser controllers, camera view) comes
    // later; the record already says who won and that the round is over.
    winnerPerson = _winner;
    isRoundEned = true;
}

void ComboManager::WaitForLoser() {
    // Scheduled only by the round-end staging, which comes later.
}

// --- Taunt resets and zoom ----------------------------------------------------------------

void ComboManager::EnemyTaunt() {
    ControllerOf(LevelManager::level_Manager->PlayerFighter()).SetInteger("PlayerTaunt", 0);
    tauntDelay = false;
}

void ComboManager::PlayerTauntDelay() {
    ControllerOf(LevelManager::level_Manager->EnemyFighter()).SetInteger("EnemyTaunt", 0);
}

void ComboManager::CameraZoomIn() {
    if (cameraViewValue >= 45.0f) cameraViewValue -= 1.0f;
}

void ComboManager::CameraZoomOut() {
    if (cameraViewValue <= 55.0f) cameraViewValue += 1.0f;
}

// --- Model swaps --------------------------------------------------------------------------

void ComboManager::SwapToComboModels() {
    const LevelManager& roster = *LevelManager::level_Manager;
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    TakePose(playerCombo, player);
    TakePose(opponentCombo, opponent);
    playerCombo->SetActive(true);
    player->SetActive(false);
    opponentCombo->SetActive(true);
    opponent->SetActive(false);
}

void ComboManager::SwapToFightingModels() {
    const LevelManager& roster = *LevelManager::level_Manager;
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    TakePose(player, playerCombo);
    TakePose(opponent, opponentCombo);
    player->SetActive(true);
    playerCombo->SetActive(false);
    opponent->SetActive(true);
    opponentCombo->SetActive(false);
}

// --- Shared helpers ------------------------------------------------------------------------

Animator& ComboManager::ControllerOf(const Ref<GameObject>& object) {
    Animator* anim = object->GetComponent<Animator>();
    if (!anim) throw MissingReference("COMBO: " + object->name + " has no Animator");
    return *anim;
}

Ref<GameObject> ComboManager::AttackerCombo(const std::string& person) const {
    const LevelManager& roster = *LevelManager::level_Manager;
    if (person == "Player") return roster.PlayerCombo();
    if (person == "Enemy") return roster.EnemyCombo();
    throw MissingReference("COMBO: no side named '" + person + "'");
}

Ref<GameObject> ComboManager::VictimCombo(const std::string& person) const {
    return AttackerCombo(person == "Player" ? "Enemy" : person == "Enemy" ? "Player" : person);
}

Ref<GameObject> ComboManager::VictimFighter(const std::string& person) const {
    const LevelManager& roster = *LevelManager::level_Manager;
    if (person == "Player") return roster.EnemyFighter();
    if (person == "Enemy") return roster.PlayerFighter();
    throw MissingReference("COMBO: no side named '" + person + "'");
}

void ComboManager::FaceEachOther() const {
    const LevelManager& roster = *LevelManager::level_Manager;
    const Ref<GameObject> player = roster.PlayerCombo();
    const Ref<GameObject> opponent = roster.EnemyCombo();
    player->LookAt(opponent->Position());
    opponent->LookAt(player->Position());
}

}  // namespace tb

// --- Hammer attack -----------------------------------------------------------------------------

namespace tb {

namespace {

float HealthOf(const Ref<GameObject>& fighter) {
    const User_Stats* stats = fighter->GetComponent<User_Stats>();
    if (!stats) throw MissingReference("COMBO: " + fighter->name + " has no User_Stats");
    return stats->Health;
}

// Both wrestlers can still take a prop blow without it deciding the bout on its own.
bool BothAboveEight(const LevelManager& roster) {
    return HealthOf(roster.PlayerFighter()) > 8.0f && HealthOf(roster.EnemyFighter()) > 8.0f;
}

// Free fighting: both fighting models on, both combo models off.
bool FreeFight(const LevelManager& roster) {
    return roster.PlayerFighter()->ActiveSelf() && roster.EnemyFighter()->ActiveSelf() &&
           !roster.PlayerCombo()->ActiveSelf() && !roster.EnemyCombo()->ActiveSelf();
}

// Tag view of the camera, relative to its parent; the same for both sides.
constexpr Vector3 kTagViewPosition{1.87f, 1.76f, -7.15f};
constexpr Vector3 kTagViewRotation{7.6f, -0.4f, -1.076f};

}  // namespace

void ComboManager::HammerAttack(const std::string& HammerAttackPerson) {
    const LevelManager& roster = *LevelManager::level_Manager;
    if (!BothAboveEight(roster) || !isComboOver || hammerAttackHappening) return;
    hammerPerson = HammerAttackPerson;
    GameObject& hammerProp = *hammerOnGround;

    if (HammerAttackPerson == "Player") {
        hammerAttackGreater1 = false;
        hammerButtonClickByPlayer = hammerButtonClick = true;
        hammerAttackHappening = isHammerAttackHappend = true;
        roster.PlayerFighter()->LookAt(hammerProp.Position());
        SwapToComboModels();
        roster.PlayerCombo()->LookAt(hammerProp.Position());
        ControllerOf(roster.EnemyCombo()).SetController(hammerAttackRev);
        Animator& attacker = ControllerOf(roster.PlayerCombo());
        attacker.SetController(hammerAttack);
        attacker.SetBool("hammerPick", true);
        return;
    }
    if (HammerAttackPerson != "Enemy" || hammerButtonClickByPlayer) return;
    IsAttackByEnemy = true;
    Invoke("AttackByEnemy", 30.0f, [this] { AttackByEnemy(); });
    if (Distance(roster.EnemyFighter()->Position(), hammerProp.Position()) >= 1.5f) {
        isEnemyAttacking = false;
        return;
    }
    hammerAttackGreater1 = false;
    hammerButtonClick = hammerAttackHappening = isHammerAttackHappend = true;
    roster.EnemyFighter()->LookAt(hammerProp.Position());
    SwapToComboModels();
    roster.EnemyCombo()->LookAt(hammerProp.Position());
    Animator& attacker = ControllerOf(roster.EnemyCombo());
    attacker.SetController(hammerAttack);
    ControllerOf(roster.PlayerCombo()).SetController(hammerAttackRev);
    attacker.SetBool("hammerPick", true);
}

void ComboManager::EnemyDelayForAttack() {
    const LevelManager& roster = *LevelManager::level_Manager;
    if (hammerButtonClickByPlayer || !FreeFight(roster) || IsAttackByEnemy) return;
    HammerAttack("Enemy");
}

void ComboManager::AttackByEnemy() {
    IsAttackByEnemy = false;
}

void ComboManager::WaitForHammerAttack() {
    ControllerOf(AttackerCombo(hammerPerson)).SetBool("hammerPick", false);
}

void ComboManager::PainByHammer() {
    AudioSource* voice = GetComponent<AudioSource>();
    if (!voice) throw MissingReference("COMBO: the director has no AudioSource for hammerPain");
    voice->PlayOneShot(hammerPain);
}

// --- Furniture attacks -------------------------------------------------------------------------

void ComboManager::AttackCallFunc_Enemy() {
    isEnemyChairAttack = true;
    if (Random::Range(0, 3) == 1 && !IsAttackByEnemy) ChairTableAttack("Enemy");
    Invoke("Wait", 10.0f, [this] { Wait(); });
}

void ComboManager::Wait() {
    isEnemyChairAttack = false;
}

void ComboManager::ChairTableAttack(const std::string& HammerAttackPerson) {
    const LevelManager& roster = *LevelManager::level_Manager;
    if (!FreeFight(roster) || !BothAboveEight(roster)) return;
    if (HammerAttackPerson != "Player" && HammerAttackPerson != "Enemy") return;
    chairTablePerson = HammerAttackPerson;
    const bool byPlayer = HammerAttackPerson == "Player";
    if (!byPlayer) {
        IsAttackByEnemy = true;
        Invoke("AttackByEnemy", 30.0f, [this] { AttackByEnemy(); });
    }
    isChairButtonPressed = chairAttackPressed = true;
    SwapToComboModels();
    const Ref<GameObject> attacker = AttackerCombo(HammerAttackPerson);
    const Ref<GameObject> victim = VictimCombo(HammerAttackPerson);
    ControllerOf(victim).SetController(chairTableAttackRev);
    ControllerOf(attacker).SetController(chairTableAttack);
    attacker->LookAt(victim->Position());
    ControllerOf(attacker).SetBool("PickUp", true);
    Animator& zoom = ControllerOf(cameraPivot);
    zoom.SetEnabled(true);
    zoom.SetInteger("Zoom", 2);
}

void ComboManager::OnAttackComplete() {
    SwapToFightingModels();
    chairOnGround->SetActive(true);
    tableOnGround->SetActive(true);
    stairOnGround->SetActive(true);
    chairAttackPressed = isChairButtonPressed = false;
    isChairNear = isTableNear = isStairNear = false;
    chairTablePerson.clear();
    ControllerOf(cameraPivot).SetInteger("Zoom", 1);
}

// --- Tag-team partner swap ---------------------------------------------------------------------

namespace {

// The tag view: the camera's tweens head for it, and the director remembers it for the return.
void StartTagView(GameObject& camera, Vector3& lastPos, Vector3& lastRot) {
    auto* move = camera.GetComponent<PositionTween>();
    auto* turn = camera.GetComponent<RotationTween>();
    if (!move || !turn) throw MissingReference("COMBO: " + camera.name + " has no view tweens");
    // Each runs from its authored start value, also when a second tag finds it still enabled.
    move->to = kTagViewPosition;
    turn->to = kTagViewRotation;
    move->SetEnabled(true);
    turn->SetEnabled(true);
    move->Begin();
    turn->Begin();
    lastPos = kTagViewPosition;
    lastRot = kTagViewRotation;
}

}  // namespace

void ComboManager::SecondPlayerCall() {
    LevelManager& roster = *LevelManager::level_Manager;
    // After a completed tag both indices name the wrestler in the ring: the partner is the
    // other starting wrestler.
    if (roster.playerRand == roster.s_playerRand) {
        if (roster.playerRand == TempValue1st) {
            roster.s_playerRand = TempValuse2nd;
            Log::Debug("COMBO: This 1st");
        } else if (roster.playerRand == TempValuse2nd) {
            roster.s_playerRand = TempValue1st;
            Log::Debug("COMBO: This 2nd");
        }
    }
    // A side whose two wrestlers are one and the same has nobody to tag.
    if (roster.playerRand == roster.s_playerRand) return;
    SwapToComboModels();
    ControllerOf(roster.EnemyCombo()).SetController(idleState);
    ControllerOf(roster.PlayerCombo()).SetController(HandTouch);
    roster.PlayerCombo()->LookAt(tempPos->Position());
    isSecondCall = true;
    StartTagView(*_Camera, lastPos, lastRot);
}

void ComboManager::SP_Entry() {
    LevelManager& roster = *LevelManager::level_Manager;
    const int out = roster.playerRand;
    const int in = roster.s_playerRand;
    At(roster.comboPlayers, out)->SetActive(false);
    At(roster.playerSelector, out)->SetActive(false);
    const Ref<GameObject> waiting = At(roster.s_Player, out);
    waiting->SetActive(true);
    waiting->SetPosition(tempPos->Position());
    const Ref<GameObject> incoming = At(roster.comboPlayers, in);
    At(roster.s_Player, in)->SetActive(false);
    At(roster.playerSelector, in)->SetActive(true);
    At(roster.players, in)->SetActive(false);
    incoming->SetActive(true);
    incoming->SetPosition(At(roster.s_Player, in)->Position());
    isPlayerEnter = true;
    ControllerOf(incoming).SetController(EntryAfterHandTouch);
    incoming->LookAt(roster.EnemyCombo()->Position());
}

void ComboManager::SecondEnemyCall() {
    LevelManager& roster = *LevelManager::level_Manager;
    if (roster.enemyRand_1 == roster.s_enemyRand) {
        if (roster.enemyRand_1 == TempValue1st_E)
            roster.s_enemyRand = TempValuse2nd_E;
        else if (roster.enemyRand_1 == TempValuse2nd_E)
            roster.s_enemyRand = TempValue1st_E;
    }
    if (roster.enemyRand_1 == roster.s_enemyRand) return;
    SwapToComboModels();
    ControllerOf(roster.EnemyCombo()).SetController(HandTouch);
    ControllerOf(roster.PlayerCombo()).SetController(idleState);
    roster.EnemyCombo()->LookAt(tempPos_E->Position());
    isSecondCallForEnemy = true;
    StartTagView(*_Camera, lastPos, lastRot);
}

void ComboManager::SE_Entry() {
    LevelManager& roster = *LevelManager::level_Manager;
    const int out = roster.enemyRand_1;
    const int in = roster.s_enemyRand;
    At(roster.comboEnemy, out)->SetActive(false);
    At(roster.enemySelector, out)->SetActive(false);
    const Ref<GameObject> waiting = At(roster.s_Enemy, out);
    waiting->SetActive(true);
    waiting->SetPosition(tempPos_E->Position());
    const Ref<GameObject> incoming = At(roster.comboEnemy, in);
    At(roster.s_Enemy, in)->SetActive(false);
    At(roster.enemySelector, in)->SetActive(true);
    At(roster.enemy, in)->SetActive(false);
    incoming->SetActive(true);
    incoming->SetPosition(At(roster.s_Enemy, in)->Position());
    isEnemyEnter = true;
    ControllerOf(incoming).SetController(EntryAfterHandTouch);
    incoming->LookAt(roster.PlayerCombo()->Position());
}

}  // namespace tb
