/*
 * Watches the entrance roots each frame and turns a fresh press into a jump to the bout. The first
 * frame that finds an entrance active only arms the watch; presses count from the next frame on.
 * The watch disarms when no entrance is active or a skip fires.
 */
#include "cutscenes/EntranceSkip.h"

#include <algorithm>

#include "cutscenes/AllCutSceneManager.h"
#include "cutscenes/OnStart.h"
#include "platform/Input.h"

namespace tb {

namespace {

bool SkipPressed() {
    if (Input::GetButtonDown("Submit") || Input::BackPressed()) return true;
    if (Input::GetMouseButtonDown(0)) return true;
    // Only a touch that began this frame counts, so a finger held down does not skip.
    for (int i = 0; i < Input::TouchCount(); ++i)
        if (Input::GetTouch(i).phase == TouchPhase::Began) return true;
    return false;
}

}  // namespace

void EntranceSkip::Update() {
    const bool playing = std::any_of(entrances.begin(), entrances.end(),
                                     [](const Ref<GameObject>& e) { return e->ActiveSelf(); });
    if (!playing) {
        armed_ = false;
        return;
    }
    if (armed_ && SkipPressed()) {
        Skip();
        return;
    }
    armed_ = true;
}

void EntranceSkip::Skip() {
    armed_ = false;
    AllCutSceneManager::all_Instance->OnSkip();
    OnStart::_Start->OnSkip();
}

}  // namespace tb
