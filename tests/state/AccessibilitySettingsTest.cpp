// The accessibility choices as stored: defaults on a fresh store, read back as written, and
// hand-edited or damaged values read as that choice's default.
#include "state/AccessibilitySettings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/SettingsStore.h"
#include "state/SettingsKeys.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using AccessibilitySettingsTest = EngineFixture;

// The literal values are checked as well as the whole struct, so a default changed by mistake
// fails here even when Load() and the struct's own initialisers change together.
TEST_F(AccessibilitySettingsTest, AFreshStoreReadsAsTheDefaults) {
    const AccessibilitySettings a = AccessibilitySettings::Load();
    EXPECT_FALSE(a.holdToRepeat);
    EXPECT_TRUE(a.cameraShake);
    EXPECT_TRUE(a.slowMotionFlashes);
    EXPECT_EQ(a.uiScalePercent, 100);
    // Ties what Load() falls back to with the struct's initialisers, which the damaged-value test
    // below takes as its expected defaults.
    EXPECT_EQ(a, AccessibilitySettings{});
}

// The cases share one store, so each Save() has to overwrite what the previous one left. No two
// flags agree in all three cases, so a flag loaded from another flag's key shows up. The scales
// include both ends of the range, 80 and 120.
TEST_F(AccessibilitySettingsTest, EveryChoiceIsStoredAndReadBack) {
    const AccessibilitySettings cases[] = {
        {.holdToRepeat = true,
         .cameraShake = false,
         .slowMotionFlashes = false,
         .uiScalePercent = 80},
        {.holdToRepeat = false,
         .cameraShake = true,
         .slowMotionFlashes = false,
         .uiScalePercent = 120},
        {.holdToRepeat = true,
         .cameraShake = false,
         .slowMotionFlashes = true,
         .uiScalePercent = 110},
    };
    for (const AccessibilitySettings& c : cases) {
        c.Save();
        EXPECT_EQ(AccessibilitySettings::Load(), c) << c.uiScalePercent;
    }
}

// One stored number that Load() must refuse. The key decides both which setting is overwritten and
// which field is expected at its default. Name and key only point at their text, so that text has
// to outlive the tests.
struct Damaged {
    const char* name;
    std::string_view key;
    int32_t stored;
};

// TEST_P needs the fixture for the store and WithParamInterface for GetParam(). TestWithParam
// would add a second testing::Test base beside the fixture's.
class DamagedChoice : public AccessibilitySettingsTest,
                      public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedChoice, ReadsAsItsDefaultAndLeavesTheOthersAlone) {
    // Every other choice away from its default, so a fallback that resets too much shows.
    const AccessibilitySettings chosen{.holdToRepeat = true,
                                       .cameraShake = false,
                                       .slowMotionFlashes = false,
                                       .uiScalePercent = 90};
    chosen.Save();
    // Has to follow Save(), which would otherwise overwrite the damaged value with a good one.
    PlayerPrefs::SetInt(GetParam().key, GetParam().stored);
    const AccessibilitySettings a = AccessibilitySettings::Load();
    const AccessibilitySettings defaults;
    const std::string_view key = GetParam().key;
    EXPECT_EQ(a.holdToRepeat,
              key == keys::kHoldToRepeat ? defaults.holdToRepeat : chosen.holdToRepeat);
    EXPECT_EQ(a.cameraShake, key == keys::kCameraShake ? defaults.cameraShake : chosen.cameraShake);
    EXPECT_EQ(a.slowMotionFlashes, key == keys::kSlowMotionFlashes ? defaults.slowMotionFlashes
                                                                   : chosen.slowMotionFlashes);
    EXPECT_EQ(a.uiScalePercent,
              key == keys::kUiScale ? defaults.uiScalePercent : chosen.uiScalePercent);
}

// Refused numbers are not clamped or read as true: 121 gives 100 rather than 120, and 2 for
// holdToRepeat gives false. 79 and 121 sit directly outside the accepted 80 to 120.
const Damaged kDamaged[] = {
    {"HoldToRepeatTwo", keys::kHoldToRepeat, 2},
    {"HoldToRepeatNegative", keys::kHoldToRepeat, -1},
    {"CameraShakeSeven", keys::kCameraShake, 7},
    {"FlashesHuge", keys::kSlowMotionFlashes, 2147483647},
    {"UiScaleZero", keys::kUiScale, 0},
    {"UiScaleJustBelow", keys::kUiScale, 79},
    {"UiScaleJustAbove", keys::kUiScale, 121},
    {"UiScaleNegative", keys::kUiScale, -100},
};

// The names become part of the test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AccessibilitySettings, DamagedChoice, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessibilitySettingsTest, AKeyHoldingTextInsteadOfANumberReadsAsTheDefault) {
    PlayerPrefs::SetString(keys::kUiScale, "big");
    // The text is not interpreted: "Off" still leaves the shake on.
    PlayerPrefs::SetString(keys::kCameraShake, "Off");
    const AccessibilitySettings a = AccessibilitySettings::Load();
    EXPECT_EQ(a.uiScalePercent, 100);
    EXPECT_TRUE(a.cameraShake);
}

TEST_F(AccessibilitySettingsTest, UiScaleStepsByTenAndStopsAtEitherEnd) {
    struct Case {
        int32_t from;
        int steps;
        int32_t to;
    };
    // Steps are relative and not snapped to multiples of ten, so 95 goes to 85. Five steps from
    // 100 would reach 150 and stop at 120.
    for (const Case c : {Case{100, 1, 110}, Case{100, -1, 90}, Case{110, 1, 120}, Case{120, 1, 120},
                         Case{80, -1, 80}, Case{100, 5, 120}, Case{95, -1, 85}}) {
        AccessibilitySettings a{.uiScalePercent = c.from};
        a.StepUiScale(c.steps);
        EXPECT_EQ(a.uiScalePercent, c.to) << c.from << " by " << c.steps;
    }
}

TEST_F(AccessibilitySettingsTest, TheCommandLineKnowsTheKeysAsNumbers) {
    for (std::string_view key :
         {keys::kHoldToRepeat, keys::kCameraShake, keys::kSlowMotionFlashes, keys::kUiScale}) {
        EXPECT_EQ(SettingTypeOf(key), SettingType::Int) << key;
    }
    EXPECT_EQ(WriteSettingAssignment("UIScale=110"), "");
    // Read through Load() without a Save(), which shows that the assignment reached the key the
    // settings use.
    EXPECT_EQ(AccessibilitySettings::Load().uiScalePercent, 110);
}

}  // namespace
}  // namespace tb::test
