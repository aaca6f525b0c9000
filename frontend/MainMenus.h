#pragma once
// The main menu: play and modes, the settings panel with the music and sound switches, the
// exit confirmation, the outward links and the coin balance. Its first opening writes the
// first-run balance and audio defaults.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class Text;

class MainMenus : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> exitPanel;     // quit confirmation
    Ref<GameObject> settingPanel;  // music and sound switches
    Ref<GameObject> music;         // carries the menu's music audio source
    Ref<GameObject> sound;         // carries the menu's effects audio source
    Ref<Text> coin;                // balance label

    static constexpr int kStartingCoins = 500;

    // Runs once when the menu opens: banner, panels hidden, first-run balance and audio.
    void Start() override;
    // Runs every frame: balance label, audio sources follow the switches.
    void Update() override;
    const char* TypeName() const override { return "MainMenus"; }

    // --- Button bindings ---------------------------------------------------------------------
    void Play();
    void Car_Selecion();
    void ModeSelecion();
    void OnSetting();
    void SettingBack();
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void onClickExit();
    void onClickNo();
    void onClickYes();
    void RateUs();
    void MoreGames();
    void Privacy();
    void Share();
};

}  // namespace tb
