#pragma once
// Every settings key the game stores, with the type of its value; tools that write keys from
// outside the game (the command line's --set) check against this list.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

namespace keys {
// Accessibility choices (state/AccessibilitySettings).
inline constexpr std::string_view kHoldToRepeat = "HoldToRepeat";
inline constexpr std::string_view kCameraShake = "CameraShake";
inline constexpr std::string_view kSlowMotionFlashes = "Flashes";
inline constexpr std::string_view kUiScale = "UIScale";
}  // namespace keys

enum class SettingType { Int, Text };

// The touch layout: one text per on-screen control, in the order of `TouchControl`
// ("BR 105 105 100", see state/TouchLayout.h), and the left-handed mirror (0 or 1).
inline constexpr std::array<std::string_view, 8> kTouchPlaceKeys = {
    "TouchLayout.Joystick", "TouchLayout.Punch", "TouchLayout.Kick",   "TouchLayout.Block",
    "TouchLayout.Dodge",    "TouchLayout.Combo", "TouchLayout.Hammer", "TouchLayout.Tag"};
inline constexpr std::string_view kTouchMirrorKey = "TouchLayout.Mirror";

// The type of a known key; empty for a key the game never reads.
std::optional<SettingType> SettingTypeOf(std::string_view key);

// Writes "KEY=VALUE" into the settings store; returns an empty string, or one line saying
// what is wrong (unknown key, not an integer) and writing nothing.
std::string WriteSettingAssignment(std::string_view assignment);

// The same checks without writing.
std::string CheckSettingAssignment(std::string_view assignment);

}  // namespace tb
