#include "frontend/MainMenu.h"

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "state/AudioSwitch.h"

namespace tb {

void MainMenu::Start() {
    Invoke("LoadNext", kLoadDelay, [this] { LoadNext(); });
    SetAudioSourceEnabled(music, IsSwitchOn("Music"));
    SetAudioSourceEnabled(sound, IsSwitchOn("Sound"));
}

void MainMenu::Update() {
    fillImage->fillAmount += Time::deltaTime * kFillRate;
}

void MainMenu::LoadNext() {
    Engine::Get().LoadScene("GamePlay");
}

void MainMenu::Loading() {
    fillImage->fillAmount += 0.02f;
    // Summed steps of 0.02 never hit 0.8 exactly in floating point; stop at the mark instead.
    if (fillImage->fillAmount >= 0.8f - 1e-4f) CancelInvoke("Loading");
}

}  // namespace tb
