#pragma once
// The pre-bout part's music and sound switches: the stored "Music" or "Sound" reading "On"
// enables an audio source, any other value disables it.
#include <string_view>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SettingsStore.h"

namespace tb {

inline bool EntranceSwitchOn(std::string_view key) {
    return PlayerPrefs::GetString(key) == "On";
}

// A missing holder or source stops the step.
inline void SetEntranceAudio(const Ref<GameObject>& holder, bool on) {
    Ref<AudioSource>(holder->GetComponent<AudioSource>())->SetEnabled(on);
}

}  // namespace tb
