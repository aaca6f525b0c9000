#pragma once
// The bout scene's screens: the fight HUD (health and stamina bars, clock, names, portraits),
// the end-of-round banner, the touch controls (by default the joystick bottom left; punch, kick,
// block and dodge bottom right; placed as the player's touch layout says), the keyboard hint,
// and the pause, fail, level-complete and rate panels.
// BuildHud lays the widgets out; WireHud binds them to the bout's components.
#include <vector>

#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/UIRect.h"
#include "state/TouchLayout.h"

namespace tb {

class ComboManager;
class EventSystem;
class FKManage;
class Image;
class LevelSelection;
class Slider;
class Text;
class UI;

// Object names of the controls a thumb (or the autoplay bot) presses, and of what it watches.
namespace hud {
inline constexpr const char* kHealthBar = "HealthBar";
inline constexpr const char* kStaminaBar = "StaminaBar";
// Each bar's name, on both sides: "HP" inside the health bar, "STAMINA" after the stamina bar.
inline constexpr const char* kHealthLabel = "HealthLabel";
inline constexpr const char* kStaminaLabel = "StaminaLabel";
inline constexpr const char* kEnemyHealthBar = "EnemyHealthBar";
inline constexpr const char* kEnemyStaminaBar = "EnemyStaminaBar";
inline constexpr const char* kTimer = "Timer";
inline constexpr const char* kWinPanel = "WinPanel";
inline constexpr const char* kFailPanel = "FailPanel";
inline constexpr const char* kJoystickArea = "JoystickArea";
inline constexpr const char* kJoystickBase = "JoystickBase";
inline constexpr const char* kPunchButton = "PunchButton";
inline constexpr const char* kKickButton = "KickButton";
inline constexpr const char* kBlockButton = "BlockButton";
inline constexpr const char* kDodgeButton = "DodgeButton";
inline constexpr const char* kComboButton = "ComboButton";
inline constexpr const char* kComboReady = "ComboReady";  // the combo button's glow
inline constexpr const char* kHammerButton = "HammerButton";
inline constexpr const char* kPartnerPortrait = "PartnerPortrait";  // the tag control
inline constexpr const char* kPauseButton = "PauseButton";
inline constexpr const char* kWinRestartButton = "WinRestartButton";
inline constexpr const char* kWinNextButton = "NextButton";
inline constexpr const char* kFailRestartButton = "FailRestartButton";
inline constexpr const char* kRateLaterButton = "RateLaterButton";
inline constexpr const char* kWinWatchButton = "WinWatchButton";
inline constexpr const char* kWinSpeedButton = "WinSpeedButton";
inline constexpr const char* kFailWatchButton = "FailWatchButton";
inline constexpr const char* kFailSpeedButton = "FailSpeedButton";

// The top line's buttons: pause under the clock, the camera zoom beside it, clear of the fight
// controls at every UI size.
inline constexpr UIRectDef kPauseRect{
    .anchor = Anchor::Top, .position = {0, 118}, .size = {76, 56}};
inline constexpr UIRectDef kZoomInRect{
    .anchor = Anchor::Top, .position = {150, 128}, .size = {56, 56}};
inline constexpr UIRectDef kZoomOutRect{
    .anchor = Anchor::Top, .position = {84, 128}, .size = {56, 56}};
}  // namespace hud

// Where the top line's buttons are on a screen of `screen` reference pixels: the touch
// controls keep clear of them, so that a moved control never hides the pause button.
std::vector<Rect> TopButtonsKeptClear(Vector2 screen);

// How an on-screen fight control looks, in the bout and in the touch-layout editor.
struct TouchControlLook {
    const char* hudName;
    const char* sprite;
    Color color;
    const char* caption;
    int fontSize;
};
const TouchControlLook& LookOf(TouchControl control);

struct HudParts {
    EventSystem* events = nullptr;
    // Match director.
    Slider* staminaBar = nullptr;
    Slider* healthBar = nullptr;
    Slider* enemyStaminaBar = nullptr;
    Slider* enemyHealthBar = nullptr;
    Image* playerHealth = nullptr;
    Image* enemyHealth = nullptr;
    Text* player1NameUI = nullptr;
    Text* player2NameUI = nullptr;
    Text* player1NameUI2 = nullptr;
    Text* player2NameUI2 = nullptr;
    Text* timer = nullptr;
    GameObject* endScreen = nullptr;
    GameObject* gameScreen = nullptr;
    GameObject* keyboardControls = nullptr;
    GameObject* touchControls = nullptr;  // also the level set-up's on-screen controller
    GameObject* touchControlsDummy = nullptr;
    GameObject* fade = nullptr;
    // Joystick.
    GameObject* joystickArea = nullptr;
    GameObject* joystickBase = nullptr;
    GameObject* joystickKnob = nullptr;
    GameObject* joystickBaseHome = nullptr;
    GameObject* joystickKnobHome = nullptr;
    // Buttons bound by WireHud.
    GameObject* punch = nullptr;
    GameObject* kick = nullptr;
    GameObject* block = nullptr;
    GameObject* dodge = nullptr;
    GameObject* combo = nullptr;
    GameObject* comboGlow = nullptr;
    GameObject* hammer = nullptr;
    GameObject* zoomIn = nullptr;
    GameObject* zoomOut = nullptr;
    GameObject* pause = nullptr;
    // Portraits.
    Image* p1 = nullptr;
    Image* p2 = nullptr;
    Image* e1 = nullptr;
    Image* e2 = nullptr;
    // Result screens.
    GameObject* pausePanel = nullptr;
    GameObject* winPanel = nullptr;
    GameObject* failPanel = nullptr;
    GameObject* ratePanel = nullptr;
    Text* totalReward = nullptr;
    Image* healthGauge = nullptr;
    Text* counter = nullptr;
    GameObject* resume = nullptr;
    GameObject* pauseRestart = nullptr;
    GameObject* pauseHome = nullptr;
    GameObject* winNext = nullptr;
    GameObject* winRestart = nullptr;
    GameObject* winHome = nullptr;
    GameObject* failRestart = nullptr;
    GameObject* failModes = nullptr;
    GameObject* failHome = nullptr;
    GameObject* rate = nullptr;
    GameObject* rateLater = nullptr;
    // Watching the bout back, on the win and the fail panel.
    GameObject* winWatch = nullptr;
    GameObject* winSpeed = nullptr;
    GameObject* failWatch = nullptr;
    GameObject* failSpeed = nullptr;
};

// Builds the screens under `parent` (an event system and two canvases: HUD and panels), with
// the touch controls where the stored touch layout puts them on the screen as it is now.
HudParts BuildHud(GameObject* parent);

// Binds the controls to the bout's operations; button clicks sound through `effects` (the
// object carrying the bout's sound-effects source).
void WireHud(const HudParts& hud, FKManage& director, UI& screens, ComboManager& combos,
             GameObject* effects);

}  // namespace tb
