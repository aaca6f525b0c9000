#pragma once
// The headless bout loop behind --bouts: plays bouts one after the other at 1/60 s frames,
// with the autoplay bot on the player's side (--autoplay) or an idle player, and prints one
// report line per bout.
namespace tb {

struct Options;

// Starts at the bout scene (unless it is already loaded) and plays `options.bouts` bouts
// (at least one). Returns 0, or 1 when a bout produced no result within its time cap.
int RunBouts(const Options& options);

}  // namespace tb
