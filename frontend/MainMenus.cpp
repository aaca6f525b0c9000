/*
 * Works mostly through the settings store: the buttons write switches and the mode there, and
 * Update reads the balance and switches back every frame. That way the label and audio sources
 * follow a change without the handlers touching them. Start has to fill in the first-run values,
 * since Update only reads. The remaining handlers toggle panels, load scenes or open links.
 */
#include "frontend/MainMenus.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "state/AudioSwitch.h"

namespace tb {

void MainMenus::Start() {
    Time::timeScale = 1.0f;
    Ads::Get().ShowBanner(BannerPosition::Top);
    exitPanel->SetActive(false);
    settingPanel->SetActive(false);
    // An empty balance is topped up; a negative one (only a hand-edited store holds one) is
    // treated the same, so the player is never stuck below every price.
    if (PlayerPrefs::GetInt("Coin") <= 0) PlayerPrefs::SetInt("Coin", kStartingCoins);
    // "music" in lower case is the first-run flag, a separate key from the "Music" switch. Once it
    // is 1, the player's own switch settings survive later openings of the menu.
    if (PlayerPrefs::GetInt("music") == 0) {
        PlayerPrefs::SetString("Music", "On");
        PlayerPrefs::SetString("Sound", "On");
        PlayerPrefs::SetInt("music", 1);
    }
}

void MainMenus::Update() {
    coin->text = " " + std::to_string(PlayerPrefs::GetInt("Coin"));
    SetAudioSourceEnabled(music, IsSwitchOn("Music"));
    SetAudioSourceEnabled(sound, IsSwitchOn("Sound"));
}

void MainMenus::Play() {
    // Only a mode never chosen gets the default; an existing choice of 2 or 3 is kept.
    if (PlayerPrefs::GetInt("Mode") == 0) PlayerPrefs::SetInt("Mode", 1);
    Ads::Get().ShowInterstitial();
    Engine::Get().LoadScene("Character Selection");
}

void MainMenus::Car_Selecion() {
    Ads::Get().ShowInterstitial();
    Engine::Get().LoadScene("Character Selection");
}

void MainMenus::ModeSelecion() {
    Engine::Get().LoadScene("Modes Selection");
}

void MainMenus::OnSetting() {
    settingPanel->SetActive(true);
}

void MainMenus::SettingBack() {
    settingPanel->SetActive(false);
}

// Like the other three switch handlers, only stores the value; the next Update applies it to the
// audio source.
void MainMenus::MusicOn() {
    PlayerPrefs::SetString("Music", "On");
}

void MainMenus::MusicOff() {
    PlayerPrefs::SetString("Music", "Off");
}

void MainMenus::SoundOn() {
    PlayerPrefs::SetString("Sound", "On");
}

void MainMenus::SoundOff() {
    PlayerPrefs::SetString("Sound", "Off");
}

void MainMenus::onClickExit() {
    exitPanel->SetActive(true);
}

void MainMenus::onClickNo() {
    exitPanel->SetActive(false);
}

void MainMenus::onClickYes() {
    // The next start begins with audio on, whatever the player switched off.
    PlayerPrefs::SetString("Music", "On");
    // Both switches are written before the quit request, so they are set when shutdown begins.
    PlayerPrefs::SetString("Sound", "On");
    Engine::Get().RequestQuit();
}

void MainMenus::RateUs() {
    Links::Open("rate");
}

void MainMenus::MoreGames() {
    Links::Open("moreGames");
}

void MainMenus::Privacy() {
    Links::Open("privacy");
}

void MainMenus::Share() {
    Links::Open("share");
}

}  // namespace tb
