#include "scenes/SceneRegistry.h"

#include "platform/Engine.h"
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

namespace tb {

void RegisterScenes() {
    Engine& engine = Engine::Get();
    RegisterPortraits();
    // Indices follow the flow of the game.
    engine.RegisterScene(startup::kSceneName, 0, BuildStartupScene);
    engine.RegisterScene("MainMenu", 1, BuildMainMenuScene);
    engine.RegisterScene("Character Selection", 2, BuildCharacterSelectionScene);
    engine.RegisterScene("Modes Selection", 3, BuildModesSelectionScene);
    engine.RegisterScene("Level Selection", 4, BuildLevelSelectionScene);
    engine.RegisterScene("Loading", 5, BuildLoadingScene);
    engine.RegisterScene("GamePlay", 6, BuildGamePlayScene);
    // Settings screens after the flow's scenes; the main menu's settings lead here.
    engine.RegisterScene("Controls", 7, BuildControlsScene);
    engine.RegisterScene(kTouchLayoutScene, 8, BuildTouchLayoutScene);
}

}  // namespace tb
