#pragma once
// The main menu "MainMenu": play and modes, settings (music and sound), exit confirmation, the
// rate / more games / privacy / share links and the coin balance.
namespace tb {

namespace mainmenu {
inline constexpr const char* kPlayButton = "PlayButton";
inline constexpr const char* kModesButton = "ModesButton";
inline constexpr const char* kSettingsButton = "SettingsButton";
inline constexpr const char* kExitButton = "ExitButton";
inline constexpr const char* kSettingsPanel = "SettingsPanel";
inline constexpr const char* kExitPanel = "ExitPanel";
inline constexpr const char* kExitYes = "ExitYesButton";
inline constexpr const char* kExitNo = "ExitNoButton";
inline constexpr const char* kCoins = "Coins";
inline constexpr const char* kTouchLayoutButton = "SettingsTouchLayoutButton";
}  // namespace mainmenu

void BuildMainMenuScene();

}  // namespace tb
