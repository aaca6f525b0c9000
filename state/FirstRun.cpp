/*
 * Seeds the starting coins and audio switches; the lower-case marker keeps later calls from
 * overwriting the player's audio choices.
 */
#include "state/FirstRun.h"

#include "platform/SettingsStore.h"

namespace tb {

void WriteFirstRunDefaults() {
    if (PlayerPrefs::GetInt("Coin") == 0) PlayerPrefs::SetInt("Coin", 500);
    if (PlayerPrefs::GetInt("music") == 0) {
        PlayerPrefs::SetString("Music", "On");
        PlayerPrefs::SetString("Sound", "On");
        PlayerPrefs::SetInt("music", 1);
    }
}

}  // namespace tb
