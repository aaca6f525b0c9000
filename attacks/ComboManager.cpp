#include "attacks/ComboManager.h"

#include "attacks/ChairTarget.h"
#include "bout/AnimationNames.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

Animator& ControllerOf(const Ref<GameObject>& object) {
    Animator* anim = object->GetComponent<Animator>();
    if (!anim) throw MissingReference("COMBO: " + object->name + " has no Animator");
    return *anim;
}

// Copies position and rotation from one model of a wrestler to another.
void TakePose(const Ref<GameObject>& to, const Ref<GameObject>& from) {
    to->SetPositionAndRotation(from->Position(), from->Rotation());
}

}  // namespace

void ComboManager::Start() {
    if (cm_Instance == nullptr) cm_Instance = this;
    record_Instance = cm_Instance;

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
    zoom.SetInteger(anim::kZoom, 1);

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
            ControllerOf(player).SetInteger(anim::kPlayerTaunt, Random::Range(1, 4));
            Invoke("EnemyTaunt", 2.0f, [this] { EnemyTaunt(); });
        }
        if (tauntOfPlayer) {
            tauntOfPlayer = false;
            ControllerOf(opponent).SetInteger(anim::kEnemyTaunt, Random::Range(1, 4));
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

void ComboManager::HammerAttack(const std::string& HammerAttackPerson) {
    // Hammer staging comes later; the request is dropped.
}

void ComboManager::ChairTableAttack(const std::string& HammerAttackPerson) {
    // Furniture staging comes later; the request is dropped.
}

void ComboManager::onAnimationComplete() {
    // Raised only by combo staging, which comes later.
}

void ComboManager::OnTauntCall() {
    // Raised only by combo staging, which comes later.
}

void ComboManager::LookAtTarget() {}

void ComboManager::OnAttackComplete() {
    // Raised only by furniture staging, which comes later.
}

void ComboManager::PainByHammer() {
    // Raised only by hammer staging, which comes later.
}

void ComboManager::RoundEnd(const std::string& _winner) {
    // The staging walk (spots, combo models, winner and loser controllers, camera view) comes
    // later; the record already says who won and that the round is over.
    winnerPerson = _winner;
    isRoundEned = true;
}

GameObject& ComboManager::FurnitureCameraTarget(const GameObject& comboModel) const {
    ChairTarget* target = comboModel.GetComponent<ChairTarget>();
    if (!target) throw MissingReference("CameraRig: combo model has no ChairTarget");
    return *target->cameraTarget;
}

void ComboManager::WaitForLoser() {
    // Scheduled only by the round-end staging, which comes later.
}

void ComboManager::SecondPlayerCall() {
    // Tag staging comes later; the request is dropped.
}

void ComboManager::SecondEnemyCall() {
    // Tag staging comes later; the request is dropped.
}

// --- Taunt resets and zoom ----------------------------------------------------------------

void ComboManager::EnemyTaunt() {
    ControllerOf(LevelManager::level_Manager->PlayerFighter()).SetInteger(anim::kPlayerTaunt, 0);
    tauntDelay = false;
}

void ComboManager::PlayerTauntDelay() {
    ControllerOf(LevelManager::level_Manager->EnemyFighter()).SetInteger(anim::kEnemyTaunt, 0);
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

}  // namespace tb
