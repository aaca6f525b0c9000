#pragma once
// The player's accessibility choices, as stored in the settings store. A value that is missing
// or out of its range (a hand-edited or damaged store) reads as that choice's default, so a
// damaged store never switches anything surprising on or off.
//
//   const AccessibilitySettings a = AccessibilitySettings::Load();
//   rig.shakeEnabled = a.cameraShake;
#include <cstdint>

namespace tb {

struct AccessibilitySettings {
    static constexpr int32_t kMinUiScale = 80;  // percent
    static constexpr int32_t kMaxUiScale = 120;
    static constexpr int32_t kUiScaleStep = 10;

    bool holdToRepeat = false;      // a held punch or kick repeats as fast as taps could
    bool cameraShake = true;        // landed blows shake the fight camera
    bool slowMotionFlashes = true;  // slow-motion beats and bright impact bursts
    int32_t uiScalePercent = 100;   // menus and HUD

    // The stored choices, each damaged one as its default.
    static AccessibilitySettings Load();
    // Writes every choice.
    void Save() const;
    // The scale as a factor (1 = the authored size).
    float UiScale() const { return static_cast<float>(uiScalePercent) / 100.0f; }
    // One step up or down, held inside the range.
    void StepUiScale(int steps);

    friend bool operator==(const AccessibilitySettings&, const AccessibilitySettings&) = default;
};

}  // namespace tb
