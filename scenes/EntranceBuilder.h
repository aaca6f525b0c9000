#pragma once
// The bout scene's opening: the opening switch; the pre-bout root with the entrance selection
// screen, the entrance switch, the skip and the three entrances (dance, car, run). Each
// entrance has its own staging set, cut-scene models of every wrestler and opponent, placement
// points, cameras with their pose tweens, fade overlay and music; the routes' cues are placed
// so that each entrance ends by itself in about 15 to 21 s.
namespace tb {

class GameObject;
struct ArenaLooks;

// Object names of the selection screen's controls, for a thumb (or the autoplay bot).
namespace entrance {
inline constexpr const char* kDanceButton = "DanceEntranceButton";
inline constexpr const char* kCarButton = "CarEntranceButton";
inline constexpr const char* kRunButton = "RunEntranceButton";
inline constexpr const char* kConfirmButton = "ConfirmEntranceButton";
inline constexpr const char* kFightButton = "LetsFightButton";
inline constexpr const char* kBackButton = "EntranceBackButton";
// The entrance buttons and their selected marks, in "Entry" order (dance, car, run).
inline constexpr const char* kButtons[3] = {kDanceButton, kCarButton, kRunButton};
inline constexpr const char* kMarks[3] = {"DanceSelectedMark", "CarSelectedMark",
                                          "RunSelectedMark"};
// Shown while an entrance plays.
inline constexpr const char* kSkipHint = "SkipHint";
inline constexpr const char* kDanceRoot = "DanceEntrance";
inline constexpr const char* kCarRoot = "CarEntrance";
inline constexpr const char* kRunRoot = "RunEntrance";
}  // namespace entrance

// Builds the opening around `gameplay`, the bout root, which the opening switch shows after
// the entrance (or at once after a restart).
void BuildEntrances(GameObject* gameplay, const ArenaLooks& looks);

}  // namespace tb
