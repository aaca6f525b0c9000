#pragma once
// The loading screen "Loading" between the level map (or a restart) and the bout: a progress
// bar that fills while the screen's 3 s timer runs, then the bout scene loads.
namespace tb {

// Scene builder registered as "Loading".
void BuildLoadingScene();

}  // namespace tb
