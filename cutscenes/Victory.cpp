/*
 * Turns trigger contacts along the entrance route into cut-scene steps. OnTriggerEnter picks a
 * step from the touched object's tag and from this object's own tag, and drives the shared
 * ThirdCutManager instance. The two closing steps run as coroutines, so the trigger callback
 * returns while their waits pass over later frames.
 */
#include "cutscenes/Victory.h"

#include "cutscenes/AllCutSceneManager.h"
#include "cutscenes/ThirdCutManager.h"
#include "platform/Animator.h"
#include "platform/Physics.h"

namespace tb {

void Victory::OnTriggerEnter(Collider& other) {
    const std::string& marker = other.gameObject->tag;
    const bool leader = gameObject->CompareTag("P1");
    const bool opponentLeader = gameObject->CompareTag("E1");
    if (marker == "Stop") PlaceObj();
    if (marker == "CameraRot") {
        if (leader) {
            // The counter goes up before the camera call, so anything in that call that reads it
            // sees the new value.
            ThirdCutManager::t_Instance->counter += 1;
            ThirdCutManager::t_Instance->CameraMovementManagerPlayer();
        } else if (opponentLeader) {
            ThirdCutManager::t_Instance->counter += 1;
            ThirdCutManager::t_Instance->CameraMovementManagerEnemy();
        }
    }
    if (marker == "Victory") {
        if (leader) {
            ThirdCutManager::t_Instance->counter += 1;
            StartCoroutine(WaitForEntry(), "WaitForEntry");
        } else if (opponentLeader) {
            ThirdCutManager::t_Instance->counter += 1;
            StartCoroutine(WaitForGamePlay(), "WaitForGamePlay");
        }
    }
}

// The animator flag is set whatever the tag; an object tagged none of P1, E1, P2 or E2 then keeps
// its position.
void Victory::PlaceObj() {
    Ref<Animator>(GetComponent<Animator>())->SetBool("StairUp", true);
    if (gameObject->CompareTag("P1") || gameObject->CompareTag("E1"))
        gameObject->SetPosition(entryPoint->Position());
    else if (gameObject->CompareTag("P2") || gameObject->CompareTag("E2"))
        gameObject->SetPosition(entrSecond->Position());
}

Routine Victory::WaitForEntry() {
    co_await WaitForSeconds{5.0f};
    ThirdCutManager::t_Instance->Fade();
    co_await WaitForSeconds{2.0f};
    ThirdCutManager::t_Instance->EnemyEntry();
}

Routine Victory::WaitForGamePlay() {
    co_await WaitForSeconds{5.0f};
    AllCutSceneManager::all_Instance->GamePlay_RunCut();
}

}  // namespace tb
