#pragma once
// The headless bout loop behind --bouts: plays bouts one after the other at 1/60 s frames,
// with the autoplay bot on the player's side (--autoplay) or an idle player, and prints one
// report line per bout. With --autoplay and no --scene the bot plays the career from the
// start-up scene through the menus.
namespace tb {

struct Options;

// Plays `options.bouts` bouts (at least one), in the career or straight in the bout scene.
// Returns 0, or 1 when a bout produced no result within its time cap or the career got stuck.
int RunBouts(const Options& options);

}  // namespace tb
