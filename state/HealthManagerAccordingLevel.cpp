#include "state/HealthManagerAccordingLevel.h"

#include <array>
#include <optional>
#include <span>

#include "platform/SettingsStore.h"
#include "state/ModeKeys.h"

namespace tb {

namespace {

// One level's tuning; an empty cell keeps the field as it is.
struct TuningRow {
    float delayTime;
    float comboPowerLess;
    std::optional<float> hammerPowerLess;
    std::optional<float> chairPowerLess;
    int coins;
};

constexpr std::nullopt_t keep = std::nullopt;

// Easy has rows only for its first six levels; the later ones play on the scene values.
const std::array<TuningRow, 6> kEasy{{
    {3.0f, 8.0f, keep, keep, 100},
    {2.8f, 8.0f, keep, keep, 100},
    {2.7f, 7.0f, keep, keep, 120},
    {2.6f, 7.0f, keep, keep, 130},
    {2.5f, 6.0f, 8.0f, 8.0f, 150},
    {2.3f, 5.0f, 8.0f, 8.0f, 150},
}};

const std::array<TuningRow, 10> kMedium{{
    {2.0f, 6.0f, 7.0f, 7.0f, 100},
    {1.5f, 5.5f, 6.5f, 6.5f, 150},
    {1.2f, 5.0f, 6.0f, 6.0f, 150},
    {1.0f, 5.0f, 5.5f, 5.5f, 160},
    {1.0f, 5.0f, 5.5f, 5.5f, 170},
    {0.9f, 5.0f, 5.0f, 5.0f, 180},
    {0.9f, 4.5f, 4.5f, 4.5f, 170},
    {1.0f, 4.0f, 4.0f, 4.0f, 100},
    {1.0f, 4.0f, 4.0f, 4.0f, 170},
    {1.0f, 3.7f, 3.7f, 3.7f, 160},
}};

const std::array<TuningRow, 10> kHard{{
    {0.8f, 4.0f, 4.0f, 4.0f, 150},
    {0.7f, 4.0f, 4.0f, 4.0f, 150},
    {1.0f, 3.5f, 3.5f, 3.5f, 160},
    {0.9f, 3.25f, 3.25f, 3.25f, 200},
    {0.9f, 3.0f, 3.0f, 3.0f, 200},
    {0.8f, 2.7f, 2.7f, 2.7f, 300},
    {0.9f, 2.4f, 2.4f, 2.4f, 300},
    {0.5f, 2.4f, 2.4f, 2.4f, 300},
    {0.5f, 2.0f, 2.0f, 2.0f, 300},
    {0.7f, 2.0f, 2.0f, 2.0f, 300},
}};

// The stored mode's table and the level last started in it; an empty table for any other mode.
std::span<const TuningRow> TableForStoredMode(int& level) {
    const int mode = PlayerPrefs::GetInt("Mode");
    const ModeKeys keys = KeysOfMode(mode);
    if (!keys.levelNumber) return {};
    level = PlayerPrefs::GetInt(keys.levelNumber);
    switch (mode) {
        case 1:
            return kEasy;
        case 2:
            return kMedium;
        default:
            return kHard;
    }
}

}  // namespace

void HealthManagerAccordingLevel::Start() {
    if (h_Instance == nullptr) h_Instance = this;
    chairPowerLess = 5.0f;

    int level = -1;
    const std::span<const TuningRow> table = TableForStoredMode(level);
    if (level < 0 || static_cast<size_t>(level) >= table.size()) return;
    const TuningRow& row = table[static_cast<size_t>(level)];
    delayTime = row.delayTime;
    comboPowerLess = row.comboPowerLess;
    if (row.hammerPowerLess) hammerPowerLess = *row.hammerPowerLess;
    if (row.chairPowerLess) chairPowerLess = *row.chairPowerLess;
    coins = row.coins;
}

}  // namespace tb
