/*
 * Chooses which entrance root runs and later swaps it for the bout. OnEnable reads the stored
 * choice and activates the matching root; that entrance ends through its own GamePlay call or
 * through OnSkip, and each of these switches its root off before ToBout activates gameplay.
 */
#include "cutscenes/AllCutSceneManager.h"

#include "cutscenes/EntranceTrace.h"
#include "platform/SettingsStore.h"
#include "state/AudioSwitch.h"

namespace tb {

namespace {

// Delayed calls outlive their object's switching off: an entrance skipped half-way would
// otherwise still fade, place models or hand over in the middle of the bout.
void Silence(const Ref<GameObject>& root) {
    // The true argument takes in inactive children, whose delayed calls could still fire.
    for (Component* c : root->GetComponentsInChildren<Component>(true)) {
        c->CancelInvoke();
        c->StopAllCoroutines();
    }
}

const char* EntranceName(int entry) {
    switch (entry) {
        case 1:
            return "dance";
        case 2:
            return "car";
        case 3:
            return "run";
    }
    return "none";
}

}  // namespace

void AllCutSceneManager::OnEnable() {
    if (all_Instance == nullptr) all_Instance = this;
    // The rest of the method still runs after its own object goes off.
    gameObject->SetActive(false);
    dance_Entry->SetActive(false);
    run_Entry->SetActive(false);
    car_PlayerEntry->SetActive(false);
    gameplay->SetActive(false);
    SetAudioSourceEnabled(sound, false);

    // A value outside 1 to 3 leaves all three roots off and is traced as none.
    const int entry = PlayerPrefs::GetInt("Entry");
    TraceEntrance("start", EntranceName(entry));
    if (entry == 1)
        dance_Entry->SetActive(true);
    else if (entry == 3)
        run_Entry->SetActive(true);
    else if (entry == 2)
        car_PlayerEntry->SetActive(true);

    const bool music = IsSwitchOn("Music");
    SetAudioSourceEnabled(dance_Entry, music);
    SetAudioSourceEnabled(run_Entry, music);
    SetAudioSourceEnabled(car_PlayerEntry, music);
}

// Shared last step of the hand-overs; it leaves the entrance roots alone, so callers switch them
// off first.
void AllCutSceneManager::ToBout(const char* how) {
    gameplay->SetActive(true);
    SetAudioSourceEnabled(sound, false);
    TraceEntrance("handover", how);
}

void AllCutSceneManager::GamePlay_CarCut() {
    car_PlayerEntry->SetActive(false);
    ToBout("car");
}

void AllCutSceneManager::GamePlay_DanceCut() {
    dance_Entry->SetActive(false);
    ToBout("dance");
}

void AllCutSceneManager::GamePlay_RunCut() {
    run_Entry->SetActive(false);
    ToBout("run");
}

void AllCutSceneManager::OnSkip() {
    for (const Ref<GameObject>* root : {&run_Entry, &dance_Entry, &car_PlayerEntry}) {
        Silence(*root);
        (*root)->SetActive(false);
    }
    ToBout("skip");
}

}  // namespace tb
