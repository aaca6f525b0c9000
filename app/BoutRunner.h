#pragma once
#include <string>

// The headless bout loop behind --bouts: plays bouts one after the other at 1/60 s frames,
// with the autoplay bot on the player's side (--autoplay) or an idle player, and prints one
// report line per bout. With --autoplay and no --scene the bot plays the career from the
// start-up scene through the menus.
namespace tb {

struct Options;
class ReplayRecorder;

// Loads the bout scene straight away, unless it is already loaded.
void EnterBoutScene();

// Starts a run where the command line (or a replay) says: a named scene, or the start-up
// scene; then, with `enterBout`, straight to the bout (a bout series outside the career).
void StartFirstScene(const std::string& scene, bool enterBout);

// --autoplay without --scene: the bot plays the career from the start-up scene.
bool PlaysCareer(const Options& options);

// Plays `options.bouts` bouts (at least one), in the career or straight in the bout scene,
// frames going through `recorder` when one is given. Returns 0, or 1 when a bout produced no
// result within its time cap or the career got stuck.
int RunBouts(const Options& options, ReplayRecorder* recorder = nullptr);

}  // namespace tb
