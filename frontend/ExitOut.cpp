/*
 * Polls input in the per-frame update and requests the scene load straight from the engine.
 */
#include "frontend/ExitOut.h"

#include "platform/Engine.h"
#include "platform/Input.h"

namespace tb {

void ExitOut::Update() {
    if (Input::BackPressed()) Engine::Get().LoadScene(0);
}

}  // namespace tb
