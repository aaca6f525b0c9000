/*
 * Drives the entrance selection by switching scene objects on and off and keeping the choice in
 * the stored "Entry". Start sets up the screen, draws a partner and places the models, and the
 * three buttons go through Choose. DoneFight then swaps the selection for the confirm view, and
 * LetsFight hides that and activates the entrance switch.
 */
#include "cutscenes/Fight.h"

#include <string>

#include "cutscenes/EntranceDirector.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "state/AudioSwitch.h"

namespace tb {

namespace {

void Show(const Ref<GameObject>& o) {
    o->SetActive(true);
}

void Hide(const Ref<GameObject>& o) {
    o->SetActive(false);
}

}  // namespace

void Fight::Start() {
    // Entry 1 matches the dance preview and mark shown below, so confirming without pressing a
    // button still leaves a valid choice.
    PlayerPrefs::SetInt("Entry", 1);
    Show(camera);
    Hide(letFightUI);
    Show(cutSelection);
    Hide(letsFightChar);
    Show(letsFightObj);
    Hide(allCutSceneManager);
    Show(playerDance);
    Show(playerDanceUI);
    Show(player_Dance);
    Hide(carDance);
    Hide(carDanceUI);
    Show(car_Dance);
    Hide(victoryDance);
    Hide(victoryDanceUI);
    Show(victory_Dance);
    SetAudioSourceEnabled(music, IsSwitchOn("Music"));
    SetAudioSourceEnabled(sound, IsSwitchOn("Sound"));
    // The draw must come before PlaceModels, which reads the stored "S_Player" in a tag team.
    DrawPartner();
    PlaceModels();
}

void Fight::DrawPartner() {
    const int count = static_cast<int>(Player.size());
    const int own = PlayerPrefs::GetIndex("PlayerID", Player.size());
    // With one model (or none) no partner differs from the player: the draw would never end.
    if (count < 2) {
        Log::Warning("CUT: the selection screen has %d player models; no partner drawn", count);
        return;
    }
    // Redraws until the index differs: with 4 models and the player at 2, a draw of 2 is thrown
    // away and 0, 1 or 3 is kept.
    do {
        rand = Random::Range(0, count);
    } while (rand == own);
    PlayerPrefs::SetInt("S_Player", rand);
}

void Fight::PlaceModels() {
    const int players = PlayerPrefs::GetInt("Players");
    // Any other value leaves the models as they are, whereas SingleBout would count it as a tag
    // team.
    if (players != 1 && players != 2) return;
    const std::string first = PlayerPrefs::GetString("Enemy1");
    const std::string second = PlayerPrefs::GetString("Enemy2");
    for (const Ref<GameObject>& model : Enemy) {
        model->SetActive(false);
        if (model->name == first) TurnAndPlaceAt(model, EP2);
        if (players == 2 && model->name == second) TurnAndPlaceAt(model, EP1);
    }
    for (const Ref<GameObject>& model : Player)
        model->SetActive(false);
    // A hand-edited index out of range falls back to the first model, as the roster's does.
    PlaceAt(At(Player, PlayerPrefs::GetIndex("PlayerID", Player.size())), PP2);
    if (players == 2) PlaceAt(At(Player, PlayerPrefs::GetIndex("S_Player", Player.size())), PP1);
}

void Fight::Choose(int entry) {
    const Ref<GameObject>* previews[] = {&playerDance, &carDance, &victoryDance};
    const Ref<GameObject>* marks[] = {&playerDanceUI, &carDanceUI, &victoryDanceUI};
    // Entries count from 1 and the arrays from 0: Choose(2) shows index 1, the car pair, and hides
    // the other two.
    for (int i = 0; i < 3; ++i) {
        (*previews[i])->SetActive(i + 1 == entry);
        (*marks[i])->SetActive(i + 1 == entry);
    }
    PlayerPrefs::SetInt("Entry", entry);
}

void Fight::CutSceneManager_Dance() {
    Choose(1);
}

void Fight::CutSceneManager_CarDance() {
    Choose(2);
}

void Fight::CutSceneManager_Victory() {
    Choose(3);
}

void Fight::DoneFight() {
    Show(camera);
    for (const Ref<GameObject>* o : {&playerDance, &playerDanceUI, &letsFightObj, &carDance,
                                     &carDanceUI, &victoryDance, &victoryDanceUI})
        Hide(*o);
    Show(letFightUI);
    Show(letsFightChar);
    for (const Ref<GameObject>* o : {&cutSelection, &car_Dance, &player_Dance, &victory_Dance})
        Hide(*o);
}

void Fight::LetsFight() {
    // letsFightObj is not in this list because DoneFight has already hidden it, so this step
    // expects DoneFight to have run.
    for (const Ref<GameObject>* o : {&playerDance, &playerDanceUI, &camera, &carDance, &carDanceUI,
                                     &victoryDance, &victoryDanceUI, &letFightUI, &letsFightChar,
                                     &cutSelection, &car_Dance, &player_Dance, &victory_Dance})
        Hide(*o);
    Show(allCutSceneManager);
}

void Fight::Back() {
    Engine::Get().LoadScene("Level Selection");
}

}  // namespace tb
