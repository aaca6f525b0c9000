/*
 * Sends a fighter that touches the exit point back to the return point and stages the walk that
 * reunites the two. OnCollisionEnter repositions the fighter and, if CanStartWalk agrees, raises
 * isEntryCombo and calls the entry method for that side. That method swaps in the combo models and
 * starts TargetFinder, which polls until the models meet, then restores the fighting models and
 * lowers the flag.
 */
#include "cutscenes/Entery.h"

#include "attacks/ComboManager.h"
#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// The first poll comes almost at once, then one follows every 0.1 s.
constexpr float kFirstPoll = 0.0001f;
constexpr float kPollRate = 0.1f;

}  // namespace

void Entery::Start() {
    isComboOnExitPoint = playerOnExit = enemyOnExit = false;
    enemyCenterTarget = playerCenterTarget = true;
}

void Entery::StartPolling() {
    InvokeRepeating("TargetFinder", kFirstPoll, kPollRate, [this] { TargetFinder(); });
}

// The swap comes first, so controllers, facing and IsEnter go to combo models already brought in.
// Clearing playerCenterTarget makes TargetFinder keep turning the opponent toward target until the
// player's model is within kReachDistance of it.
void Entery::EntryForPlayer() {
    const LevelManager& roster = *LevelManager::level_Manager;
    ComboManager& combos = *ComboManager::cm_Instance;
    combos.SwapToComboModels();
    const Ref<GameObject> player = roster.PlayerCombo();
    const Ref<GameObject> opponent = roster.EnemyCombo();
    ComboManager::ControllerOf(opponent).SetController(combos.entryRev);
    ComboManager::ControllerOf(player).SetController(combos.entry);
    player->LookAt(target->Position());
    opponent->LookAt(target->Position());
    ComboManager::ControllerOf(combos.cameraPivot).SetInteger("Zoom", 2);
    playerOnExit = true;
    playerCenterTarget = false;
    ComboManager::ControllerOf(opponent).SetBool("IsEnter", true);
    StartPolling();
}

// Mirror of EntryForPlayer with the roles exchanged: the opponent's model takes entry and waits,
// the player's takes entryRev and IsEnter.
void Entery::EntryForEnemy() {
    const LevelManager& roster = *LevelManager::level_Manager;
    ComboManager& combos = *ComboManager::cm_Instance;
    combos.SwapToComboModels();
    const Ref<GameObject> player = roster.PlayerCombo();
    const Ref<GameObject> opponent = roster.EnemyCombo();
    ComboManager::ControllerOf(opponent).SetController(combos.entry);
    ComboManager::ControllerOf(player).SetController(combos.entryRev);
    opponent->LookAt(target->Position());
    player->LookAt(target->Position());
    ComboManager::ControllerOf(player).SetBool("IsEnter", true);
    ComboManager::ControllerOf(combos.cameraPivot).SetInteger("Zoom", 2);
    enemyOnExit = true;
    enemyCenterTarget = false;
    StartPolling();
}

void Entery::TargetFinder() {
    const LevelManager& roster = *LevelManager::level_Manager;
    ComboManager& combos = *ComboManager::cm_Instance;
    const Ref<GameObject> player = roster.PlayerCombo();
    const Ref<GameObject> opponent = roster.EnemyCombo();
    // Measured between the models, not against target: with one standing on target, the other ends
    // the walk at 1.1 away, before coming within 0.8 of the point.
    if (Distance(opponent->Position(), player->Position()) < kMeetDistance) {
        ComboManager::ControllerOf(combos.cameraPivot).SetInteger("Zoom", 1);
        CancelInvoke("TargetFinder");
        Invoke("DelayForHammerRegain", 4.0f, [this] { DelayForHammerRegain(); });
        combos.isEntryCombo = false;
        isComboOnExitPoint = false;
        combos.SwapToFightingModels();
    }
    // Also runs on the poll that ends the walk, so a model within reach still has IsEnter cleared.
    const Vector3 goal = target->Position();
    if (!enemyCenterTarget) player->LookAt(goal);
    if (!playerCenterTarget) opponent->LookAt(goal);
    if (Distance(opponent->Position(), goal) < kReachDistance) {
        ComboManager::ControllerOf(opponent).SetBool("IsEnter", false);
        enemyCenterTarget = true;
    }
    if (Distance(player->Position(), goal) < kReachDistance) {
        ComboManager::ControllerOf(player).SetBool("IsEnter", false);
        playerCenterTarget = true;
    }
}

void Entery::DelayForHammerRegain() {
    ComboManager::cm_Instance->hammerAttackHappening = false;
}

// Needs both fighting models on and both combo models off, since the walk exchanges them;
// isEntryCombo keeps a second walk from starting during the first.
bool Entery::CanStartWalk() {
    const LevelManager& roster = *LevelManager::level_Manager;
    const ComboManager& combos = *ComboManager::cm_Instance;
    return roster.PlayerFighter()->ActiveSelf() && roster.EnemyFighter()->ActiveSelf() &&
           !roster.PlayerCombo()->ActiveSelf() && !roster.EnemyCombo()->ActiveSelf() &&
           !combos.isEntryCombo && !combos.isRoundEned && !combos.RoundIsOver();
}

void Entery::OnCollisionEnter(const Collision& collision) {
    GameObject& other = *collision.gameObject;
    const bool player = other.CompareTag("Player");
    const bool enemy = other.CompareTag("Enemy");
    if (!player && !enemy) return;
    if (gameObject->Children().empty())
        throw MissingReference("ENTRY: exit point " + gameObject->name + " has no return point");
    const GameObject& back = *gameObject->Children().front();
    other.SetPosition(back.Position());
    other.SetRotation(back.Rotation());

    // The cue of the re-entry walk: the fighter who was put back waits there while the other
    // walks over to it. Only the fighter in the ring counts, and only in free fighting.
    const LevelManager& roster = *LevelManager::level_Manager;
    // Compares the object itself, since the tag alone does not prove that this is the model now
    // fighting.
    const bool fighting = &other == (player ? roster.PlayerFighter() : roster.EnemyFighter()).Get();
    if (!fighting || !CanStartWalk()) return;
    // Raised before the swap, so a further contact fails CanStartWalk while the walk runs.
    ComboManager::cm_Instance->isEntryCombo = true;
    isComboOnExitPoint = true;
    if (player)
        EntryForPlayer();
    else
        EntryForEnemy();
}

}  // namespace tb
