#pragma once
// Registers every scene of the game with the engine, by name and build index.

namespace tb {

// Build index 0 is the start-up scene.
void RegisterScenes();

}  // namespace tb
