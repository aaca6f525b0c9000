#include "scenes/SceneRegistry.h"

#include "platform/Engine.h"

namespace tb {

void RegisterScenes() {
    Engine& engine = Engine::Get();
    // Until the menus exist the start-up scene is empty.
    engine.RegisterScene("Startup", 0, [] { CreateObject({.name = "Startup"}); });
}

}  // namespace tb
