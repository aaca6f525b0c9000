#pragma once
// "Modes Selection": Easy, Medium and Hard cards with their locks and the last mode highlighted.
namespace tb {

namespace modes {
inline constexpr const char* kEasyButton = "EasyButton";
inline constexpr const char* kMediumButton = "MediumButton";
inline constexpr const char* kHardButton = "HardButton";
inline constexpr const char* kMediumLock = "MediumLock";
inline constexpr const char* kHardLock = "HardLock";
inline constexpr const char* kBackButton = "BackButton";
}  // namespace modes

void BuildModesSelectionScene();

}  // namespace tb
