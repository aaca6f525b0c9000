#pragma once
// Scene "Touch Layout": the bout's on-screen controls over a plain background, to be dragged and
// resized, with the size slider, the mirror, reset and done. Reached from the main menu's
// settings.
namespace tb {

inline constexpr const char* kTouchLayoutScene = "Touch Layout";

void BuildTouchLayoutScene();

}  // namespace tb
