/*
 * Mirrors the zone's enter and exit events into the combo director's two flags; a collider with
 * another tag changes neither. cm_Instance is dereferenced before the tags are tested, so it must
 * be set before an event arrives.
 */
#include "cutscenes/InsideManager.h"

#include "attacks/ComboManager.h"
#include "platform/Physics.h"

namespace tb {

void InsideManager::OnTriggerEnter(Collider& other) {
    ComboManager& combos = *ComboManager::cm_Instance;
    if (other.gameObject->CompareTag("Player")) combos.isPlayerInside = true;
    if (other.gameObject->CompareTag("Enemy")) combos.isEnemyInside = true;
}

void InsideManager::OnTriggerExit(Collider& other) {
    ComboManager& combos = *ComboManager::cm_Instance;
    if (other.gameObject->CompareTag("Player")) combos.isPlayerInside = false;
    if (other.gameObject->CompareTag("Enemy")) combos.isEnemyInside = false;
}

}  // namespace tb
