#include "scenes/SceneRegistry.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/UIRect.h"
#include "scenes/AccessibilityScene.h"
#include "scenes/CharacterSelectionScene.h"
#include "scenes/ControlsScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LevelSelectionScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ModesSelectionScene.h"
#include "scenes/RosterBuilder.h"
#include "scenes/StartupScene.h"
#include "scenes/TouchLayoutScene.h"
#include "state/AccessibilitySettings.h"

namespace tb {

namespace {

// Every scene is laid out at the player's stored UI size, up to the largest its layout fits.
SceneBuilder AtStoredUiScale(SceneBuilder build, float largest = 2.0f) {
    return [build = std::move(build), largest] {
        CanvasScaler::uiScale = std::min(AccessibilitySettings::Load().UiScale(), largest);
        build();
    };
}

// Screens laid out edge to edge on the 1280x720 reference: larger, they would run off it.
constexpr float kEdgeToEdge = 1.0f;

}  // namespace

void RegisterScenes() {
    Engine& engine = Engine::Get();
    RegisterPortraits();
    // Indices follow the flow of the game.
    engine.RegisterScene(startup::kSceneName, 0, AtStoredUiScale(BuildStartupScene));
    engine.RegisterScene("MainMenu", 1, AtStoredUiScale(BuildMainMenuScene));
    engine.RegisterScene("Character Selection", 2,
                         AtStoredUiScale(BuildCharacterSelectionScene, kEdgeToEdge));
    engine.RegisterScene("Modes Selection", 3,
                         AtStoredUiScale(BuildModesSelectionScene, kEdgeToEdge));
    engine.RegisterScene("Level Selection", 4, AtStoredUiScale(BuildLevelSelectionScene));
    engine.RegisterScene("Loading", 5, AtStoredUiScale(BuildLoadingScene));
    engine.RegisterScene("GamePlay", 6, AtStoredUiScale(BuildGamePlayScene));
    // Settings screens after the flow's scenes; the main menu's settings lead here.
    engine.RegisterScene("Controls", 7, AtStoredUiScale(BuildControlsScene, kEdgeToEdge));
    engine.RegisterScene(kTouchLayoutScene, 8, AtStoredUiScale(BuildTouchLayoutScene, kEdgeToEdge));
    engine.RegisterScene("Accessibility", 9, AtStoredUiScale(BuildAccessibilityScene));
}

}  // namespace tb
