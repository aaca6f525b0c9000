#include "scenes/SceneRegistry.h"

#include "platform/Engine.h"
#include "scenes/ControlsScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LoadingScene.h"

namespace tb {

void RegisterScenes() {
    Engine& engine = Engine::Get();
    // Until the menus exist the start-up scene is empty.
    engine.RegisterScene("Startup", 0, [] { CreateObject({.name = "Startup"}); });
    // Indices follow the flow of the game; 1 to 4 are the menus and selection screens.
    engine.RegisterScene("Loading", 5, BuildLoadingScene);
    engine.RegisterScene("GamePlay", 6, BuildGamePlayScene);
    // Settings screens after the flow's scenes; the main menu's settings lead here.
    engine.RegisterScene("Controls", 7, BuildControlsScene);
}

}  // namespace tb
