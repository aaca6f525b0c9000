#pragma once
// Scene "Controls": the table of actions and their keys, with reset and back buttons. Reached
// with --scene Controls until the main menu's settings panel links to it.
namespace tb {

void BuildControlsScene();

}  // namespace tb
