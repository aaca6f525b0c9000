#pragma once
// The music and effects switches of the screens and the entrances: a stored "On" enables the
// audio source carried by a scene object, every other value (empty included) disables it.
#include <string_view>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/SettingsStore.h"

namespace tb {

// True when the stored switch under `key` ("Music", "Sound") reads "On".
inline bool IsSwitchOn(std::string_view key) {
    return PlayerPrefs::GetString(key) == "On";
}

// Enables or disables the audio source on `holder`; a missing holder or source stops the step.
inline void SetAudioSourceEnabled(const Ref<GameObject>& holder, bool on) {
    Ref<AudioSource>(holder->GetComponent<AudioSource>())->SetEnabled(on);
}

}  // namespace tb
