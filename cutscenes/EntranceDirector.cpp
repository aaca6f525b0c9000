/*
 * Puts the stored fighters of a bout at their points and times the fades between an entrance's two
 * sides. Each fade shows the overlay and schedules its removal; count decides when the subclass's
 * WaitForPlay is scheduled too. Placement reads the stored choices afresh on each call, so they
 * must be written before a side is placed.
 */
#include "cutscenes/EntranceDirector.h"

#include "cutscenes/EntranceTrace.h"
#include "platform/SettingsStore.h"

namespace tb {

bool EntranceDirector::SingleBout() {
    return PlayerPrefs::GetInt("Players") == 1;
}

// A hand-edited index out of range falls back to the first model, as the roster's does.
Ref<GameObject> EntranceDirector::PlayerModel() const {
    return At(Player, PlayerPrefs::GetIndex("PlayerID", Player.size()));
}

Ref<GameObject> EntranceDirector::PartnerModel() const {
    return At(Player, PlayerPrefs::GetIndex("S_Player", Player.size()));
}

void EntranceDirector::Fade() {
    count += 1;
    // Only an exact count of 2 schedules the hand-over, so a third fade shows the overlay again
    // without starting the bout twice.
    if (count == 2) Invoke("WaitForPlay", HandOverDelay(), [this] { WaitForPlay(); });
    fade->SetActive(true);
    Invoke("Wait", 3.0f, [this] { Wait(); });
    TraceEntrance("fade", EntranceName(), "count", count);
}

void EntranceDirector::Wait() {
    fade->SetActive(false);
}

void EntranceDirector::HideAll(const std::vector<Ref<GameObject>>& models) {
    for (const Ref<GameObject>& model : models)
        model->SetActive(false);
}

void PlaceAt(const Ref<GameObject>& model, const Ref<GameObject>& point) {
    model->SetPosition(point->Position());
    model->SetRotation(point->Rotation());
    model->SetActive(true);
}

void TurnAndPlaceAt(const Ref<GameObject>& model, const Ref<GameObject>& point) {
    model->SetRotation(point->Rotation());
    model->SetPosition(point->Position());
    model->SetActive(true);
}

void EntranceDirector::PlacePlayerSide() {
    HideAll(Player);
    PlaceAt(PlayerModel(), PP2);
    if (!SingleBout()) PlaceAt(PartnerModel(), PP1);
    HideAll(Enemy);
}

void EntranceDirector::PlaceOpponentSide() {
    const std::string first = PlayerPrefs::GetString("Enemy1");
    const std::string second = PlayerPrefs::GetString("Enemy2");
    const bool single = SingleBout();
    for (const Ref<GameObject>& model : Enemy) {
        model->SetActive(false);
        if (model->name == first) TurnAndPlaceAt(model, EP2);
        // A separate test, not an else: if both stored names are equal in a tag team, the model
        // ends at EP1.
        if (!single && model->name == second) TurnAndPlaceAt(model, EP1);
    }
    HideAll(Player);
}

}  // namespace tb
