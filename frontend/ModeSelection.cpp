#include "frontend/ModeSelection.h"

#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "state/AudioSwitch.h"

namespace tb {

namespace {

void Choose(int mode) {
    PlayerPrefs::SetInt("Mode", mode);
    Engine::Get().LoadScene("Level Selection");
}

// Only 1 opens a mode; any other value a hand-edited store may hold counts as never written.
void EnsureLockValue(const char* key) {
    const int v = PlayerPrefs::GetInt(key);
    if (v != ModeSelection::kOpen && v != ModeSelection::kLocked)
        PlayerPrefs::SetInt(key, ModeSelection::kLocked);
}

}  // namespace

void ModeSelection::Start() {
    // 0 (never chosen) and values outside the three modes both start the career at Easy.
    const int mode = PlayerPrefs::GetInt("Mode");
    if (mode < 1 || mode > 3) PlayerPrefs::SetInt("Mode", 1);
    Time::timeScale = 1.0f;
    EnsureLockValue("M_Unlock");
    EnsureLockValue("H_Unlock");
    SetAudioSourceEnabled(music, IsSwitchOn("Music"));
    SetAudioSourceEnabled(sound, IsSwitchOn("Sound"));
    for (const Ref<GameObject>& highlight : selector)
        highlight->SetActive(false);
    At(selector, PlayerPrefs::GetInt("Mode") - 1)->SetActive(true);
}

void ModeSelection::Update() {
    m_Lock->SetActive(PlayerPrefs::GetInt("M_Unlock") == kLocked);
    h_Lock->SetActive(PlayerPrefs::GetInt("H_Unlock") == kLocked);
}

void ModeSelection::Easy() {
    Choose(1);
}

void ModeSelection::Medium() {
    if (m_Lock->ActiveSelf()) return;
    Choose(2);
}

void ModeSelection::Hard() {
    if (h_Lock->ActiveSelf()) return;
    Choose(3);
}

void ModeSelection::Hell() {}

void ModeSelection::Back() {
    Engine::Get().LoadScene("Character Selection");
}

}  // namespace tb
