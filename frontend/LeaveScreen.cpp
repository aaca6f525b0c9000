/*
 * Asks the engine about the name first, so a missing scene is never requested by name.
 */
#include "frontend/LeaveScreen.h"

#include "platform/Engine.h"

namespace tb {

void LeaveScreenFor(std::string_view scene) {
    Engine& engine = Engine::Get();
    if (engine.HasScene(scene))
        engine.LoadScene(scene);
    else
        engine.LoadScene(0);
}

}  // namespace tb
