/*
 * Moves the accessibility choices between memory and the settings store, checking each one on the
 * way in. Load falls back value by value to the member initialisers, while Save writes the fields
 * as they stand, so a scale set directly to 150 is stored and then loads as 100.
 */
#include "state/AccessibilitySettings.h"

#include <algorithm>
#include <string_view>

#include "platform/SettingsStore.h"
#include "state/SettingsKeys.h"

namespace tb {

namespace {

// Switches are stored as 1 (on) or 0 (off); anything else is the default.
bool ReadSwitch(std::string_view key, bool fallback) {
    const int32_t v = PlayerPrefs::GetInt(key, fallback ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : fallback;
}

}  // namespace

AccessibilitySettings AccessibilitySettings::Load() {
    const AccessibilitySettings defaults;
    AccessibilitySettings a;
    a.holdToRepeat = ReadSwitch(keys::kHoldToRepeat, defaults.holdToRepeat);
    a.cameraShake = ReadSwitch(keys::kCameraShake, defaults.cameraShake);
    a.slowMotionFlashes = ReadSwitch(keys::kSlowMotionFlashes, defaults.slowMotionFlashes);
    const int32_t scale = PlayerPrefs::GetInt(keys::kUiScale, defaults.uiScalePercent);
    // An out-of-range scale is replaced, not clamped: 130 loads as 100, not 120.
    a.uiScalePercent =
        scale >= kMinUiScale && scale <= kMaxUiScale ? scale : defaults.uiScalePercent;
    return a;
}

void AccessibilitySettings::Save() const {
    PlayerPrefs::SetInt(keys::kHoldToRepeat, holdToRepeat ? 1 : 0);
    PlayerPrefs::SetInt(keys::kCameraShake, cameraShake ? 1 : 0);
    PlayerPrefs::SetInt(keys::kSlowMotionFlashes, slowMotionFlashes ? 1 : 0);
    PlayerPrefs::SetInt(keys::kUiScale, uiScalePercent);
}

void AccessibilitySettings::StepUiScale(int steps) {
    // The clamp follows the whole move: from 110, three steps make 140, held at 120.
    uiScalePercent = std::clamp(uiScalePercent + steps * kUiScaleStep, kMinUiScale, kMaxUiScale);
}

}  // namespace tb
