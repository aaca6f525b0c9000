#pragma once
// The bout scene "GamePlay": the arena, the roster of wrestlers, the fight camera, the HUD and
// result screens, and the bout's directors (roster, combo director, tuning, effects, arena
// dressing, match director, level set-up, result screens), opened by the entrance choice and
// an entrance, or at once after a restart.
namespace tb {

// Scene builder registered as "GamePlay".
void BuildGamePlayScene();

// Starting straight at the bout scene: fills the choices the menus would have made with the
// first Easy level's (mode 1, the first wrestler, opponent "E1", one opponent) and the
// first-run values the menus write on the way, each only where the store holds nothing yet.
void PrepareDirectBoutStart();

}  // namespace tb
