#pragma once
// The browser's physical key names (KeyboardEvent.code: "KeyJ", "ArrowLeft", "NumpadEnter") as
// the USB HID codes the game's key bindings use, so a key keeps its place on every layout, as
// in the window build.
#include <string_view>

namespace tb::web {

// The code of a key; 0 for one the game has no code for.
int KeyCodeOf(std::string_view browserCode);

}  // namespace tb::web
