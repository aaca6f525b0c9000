#include "cutscenes/OnStart.h"

#include "platform/Random.h"
#include "platform/SettingsStore.h"

namespace tb {

void OnStart::OnEnable() {
    DrawPartner();
}

void OnStart::Start() {
    if (_Start == nullptr) _Start = this;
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

}  // namespace tb
