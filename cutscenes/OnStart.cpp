#include "cutscenes/OnStart.h"

#include "cutscenes/EntranceTrace.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"

namespace tb {

void OnStart::OnEnable() {
    cutScene->SetActive(false);
    gameplay->SetActive(false);
    DrawPartner();
}

void OnStart::Start() {
    if (_Start == nullptr) _Start = this;
    if (PlayerPrefs::GetString("GamePlay") == "Restart") {
        gameplay->SetActive(true);
        TraceEntrance("skipped", "restart");
    } else {
        cutScene->SetActive(true);
    }
    camera->SetActive(false);
}

void OnStart::DrawPartner() {
    // The wrestler the roster will field: a stored index out of range falls back to the first.
    const int own = PlayerPrefs::GetIndex("PlayerID", kWrestlers);
    // With every wrestler but one to choose from, the loop ends after a few draws on average.
    do {
        rand = Random::Range(0, kWrestlers);
    } while (rand == own);
    PlayerPrefs::SetInt("S_Player", rand);
}

void OnStart::OnSkip() {
    gameplay->SetActive(true);
    cutScene->SetActive(false);
}

}  // namespace tb
