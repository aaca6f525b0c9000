#pragma once
// Scene "Accessibility": the switches for holding attacks, camera shake and slow motion with
// flashes, and the UI size, with reset and back buttons. Reached from the main menu's settings.
namespace tb {

void BuildAccessibilityScene();

}  // namespace tb
