/*
 * Runs the dance entrance in two halves: Start shows the player side and schedules the start of
 * the path followers on EP1 and EP2, EnemyEntry swaps the sides, and WaitForPlay opens the bout.
 */
#include "cutscenes/SecondCutManager.h"

#include <string>

#include "cutscenes/EntranceTrace.h"
#include "cutscenes/OnStart.h"
#include "platform/PathFollower.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"

namespace tb {

void SecondCutManager::Start() {
    count = 0;
    fade->SetActive(false);
    YouEntry();
    Invoke("WaitingForOn", 0.5f, [this] { WaitingForOn(); });
}

void SecondCutManager::YouEntry() {
    text->text = "You";
    PlacePlayerSide();
}

void SecondCutManager::WaitingForOn() {
    Ref<PathFollower>(EP1->GetComponent<PathFollower>())->SetEnabled(true);
    Ref<PathFollower>(EP2->GetComponent<PathFollower>())->SetEnabled(true);
}

void SecondCutManager::EnemyEntry() {
    text->text = "Opponent";
    const std::string first = PlayerPrefs::GetString("Enemy1");
    if (SingleBout()) {
        for (const Ref<GameObject>& model : Enemy) {
            model->SetActive(false);
            if (model->name == first) TurnAndPlaceAt(model, EP2);
        }
    } else {
        const std::string second = PlayerPrefs::GetString("Enemy2");
        HideAll(Enemy);
        for (const Ref<GameObject>& model : Enemy) {
            // Here the tests exclude each other, unlike in PlaceOpponentSide: if both names are
            // equal, the model stays at EP2.
            if (model->name == first)
                TurnAndPlaceAt(model, EP2);
            else if (model->name == second)
                TurnAndPlaceAt(model, EP1);
        }
    }
    HideAll(Player);
    TraceEntrance("side", "dance", "opponent", 1);
}

void SecondCutManager::WaitForPlay() {
    TraceEntrance("handover", "dance");
    OnStart::_Start->OnSkip();
    // Fade's own Wait would drop the overlay only 3 s after the cue; the hand-over comes after
    // 0.01 s, so it is dropped here.
    fade->SetActive(false);
}

}  // namespace tb
