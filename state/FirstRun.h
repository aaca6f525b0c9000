#pragma once
// The values the main menu writes on its first opening; a bout started straight from the
// command line writes the same, so both begin from one fresh career.
namespace tb {

// A 0 "Coin" becomes the starting 500; an unset "music" marker turns "Music" and "Sound" on.
void WriteFirstRunDefaults();

}  // namespace tb
