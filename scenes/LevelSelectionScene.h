#pragma once
// "Level Selection": the level map. Three strips of ten level buttons (ring for Easy, street
// for Medium, cage for Hard), of which the current mode's is shown, with lock icons, opponent
// portraits, a scrollbar, snapping and focus scaling.
#include <array>
#include <string>

namespace tb {

namespace levelmap {
inline constexpr const char* kBackButton = "BackButton";
// Level button names: "Level1" to "Level10" under each strip.
std::string LevelButtonName(int levelNumber);
inline constexpr const char* kRingStrip = "RingStrip";
inline constexpr const char* kStreetStrip = "StreetStrip";
inline constexpr const char* kCageStrip = "CageStrip";
}  // namespace levelmap

// Who a level brings into the ring: one opponent, or a tag team of two.
struct CareerLevel {
    const char* opponent;  // "E1" to "E11"
    const char* partner;   // second opponent, or nullptr for a one-opponent level
};
using CareerStrip = std::array<CareerLevel, 10>;
// The career, by mode 1 to 3 (index 0 Easy).
const std::array<CareerStrip, 3>& CareerLevels();

void BuildLevelSelectionScene();

}  // namespace tb
