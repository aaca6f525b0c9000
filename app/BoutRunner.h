#pragma once
#include <string>

// The headless bout loop behind --bouts: plays bouts one after the other at 1/60 s frames,
// with the autoplay bot on the player's side (--autoplay) or an idle player, and prints one
// report line per bout.
namespace tb {

struct Options;
class ReplayRecorder;

// Loads the bout scene straight away, unless it is already loaded.
void EnterBoutScene();

// Starts a run where the command line (or a replay) says: a named scene, or the start-up
// scene; a bout series then goes straight to the bout.
void StartFirstScene(const std::string& scene, bool boutSeries);

// Starts at the bout scene (unless it is already loaded) and plays `options.bouts` bouts
// (at least one), frames going through `recorder` when one is given. Returns 0, or 1 when a
// bout produced no result within its time cap.
int RunBouts(const Options& options, ReplayRecorder* recorder = nullptr);

}  // namespace tb
