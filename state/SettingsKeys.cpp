/*
 * Holds the table of known settings keys and turns KEY=VALUE text into typed writes. Checking and
 * writing share one parser, which splits the text, looks up the key's type and converts numbers.
 * An empty error text means success, and nothing is sent to the store before the parser has
 * reported it.
 */
#include "state/SettingsKeys.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "platform/SettingsStore.h"

namespace tb {

namespace {

struct KeyType {
    std::string_view key;
    SettingType type;
};

// Lookup compares whole keys including case, so "music" (a number) and "Music" (a text) are
// separate entries. A new key needs a row here before an assignment can set it.
constexpr std::array kKeys = {
    KeyType{"Mode", SettingType::Int},
    KeyType{"E_LevelNumber", SettingType::Int},
    KeyType{"M_LevelNumber", SettingType::Int},
    KeyType{"H_LevelNumber", SettingType::Int},
    KeyType{"E_UnlockLevel", SettingType::Int},
    KeyType{"M_UnlockLevel", SettingType::Int},
    KeyType{"H_UnlockLevel", SettingType::Int},
    KeyType{"M_Unlock", SettingType::Int},
    KeyType{"H_Unlock", SettingType::Int},
    KeyType{"Coin", SettingType::Int},
    KeyType{"P1", SettingType::Int},
    KeyType{"P2", SettingType::Int},
    KeyType{"P3", SettingType::Int},
    KeyType{"P4", SettingType::Int},
    KeyType{"P5", SettingType::Int},
    KeyType{"P6", SettingType::Int},
    KeyType{"P7", SettingType::Int},
    KeyType{"P8", SettingType::Int},
    KeyType{"P9", SettingType::Int},
    KeyType{"P10", SettingType::Int},
    KeyType{"P11", SettingType::Int},
    KeyType{"SettingPrice", SettingType::Int},
    KeyType{"PlayerID", SettingType::Int},
    KeyType{"S_Player", SettingType::Int},
    KeyType{"Players", SettingType::Int},
    KeyType{"Entry", SettingType::Int},
    KeyType{"levelNumber", SettingType::Int},
    KeyType{"PrivacyPolicy", SettingType::Int},
    KeyType{"music", SettingType::Int},
    KeyType{"RateUs", SettingType::Int},
    KeyType{"GAMEOVER_COUNT", SettingType::Int},
    KeyType{keys::kHoldToRepeat, SettingType::Int},
    KeyType{keys::kCameraShake, SettingType::Int},
    KeyType{keys::kSlowMotionFlashes, SettingType::Int},
    KeyType{keys::kUiScale, SettingType::Int},
    KeyType{"Music", SettingType::Text},
    KeyType{"Sound", SettingType::Text},
    KeyType{"Enemy1", SettingType::Text},
    KeyType{"Enemy2", SettingType::Text},
    KeyType{"GamePlay", SettingType::Text},
    KeyType{kTouchPlaceKeys[0], SettingType::Text},
    KeyType{kTouchPlaceKeys[1], SettingType::Text},
    KeyType{kTouchPlaceKeys[2], SettingType::Text},
    KeyType{kTouchPlaceKeys[3], SettingType::Text},
    KeyType{kTouchPlaceKeys[4], SettingType::Text},
    KeyType{kTouchPlaceKeys[5], SettingType::Text},
    KeyType{kTouchPlaceKeys[6], SettingType::Text},
    KeyType{kTouchPlaceKeys[7], SettingType::Text},
    KeyType{kTouchMirrorKey, SettingType::Int},
};

// The key and value are views into the caller's text, so a Parsed must not outlive it. The number
// has meaning only when the type is Int and the error is empty.
struct Parsed {
    std::string error;
    std::string_view key;
    std::string_view value;
    SettingType type = SettingType::Int;
    int32_t number = 0;
};

Parsed Parse(std::string_view assignment) {
    Parsed p;
    // The first equals sign splits the text, so a value may contain more of them: "Enemy1=A=B"
    // gives the value "A=B".
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        p.error = "\"" + std::string(assignment) + "\" is not KEY=VALUE";
        return p;
    }
    p.key = assignment.substr(0, eq);
    p.value = assignment.substr(eq + 1);
    const std::optional<SettingType> type = SettingTypeOf(p.key);
    if (!type) {
        p.error = "unknown settings key \"" + std::string(p.key) + "\"";
        return p;
    }
    p.type = *type;
    // Only numbers are checked further; a Text key accepts whatever follows the equals sign, even
    // nothing.
    if (p.type == SettingType::Int) {
        const char* end = p.value.data() + p.value.size();
        // Parsing stops at the first character that does not belong to a number: "12x" leaves ptr
        // at the x, and the test against end refuses it. A value such as 3000000000 does not fit
        // int32_t and sets ec instead.
        const auto [ptr, ec] = std::from_chars(p.value.data(), end, p.number);
        if (p.value.empty() || ec != std::errc() || ptr != end)
            p.error = "settings key \"" + std::string(p.key) + "\" needs a whole number, not \"" +
                      std::string(p.value) + "\"";
    }
    return p;
}

}  // namespace

std::optional<SettingType> SettingTypeOf(std::string_view key) {
    for (const KeyType& k : kKeys)
        if (k.key == key) return k.type;
    return std::nullopt;
}

std::string CheckSettingAssignment(std::string_view assignment) {
    return Parse(assignment).error;
}

std::string WriteSettingAssignment(std::string_view assignment) {
    const Parsed p = Parse(assignment);
    if (!p.error.empty()) return p.error;
    if (p.type == SettingType::Int)
        PlayerPrefs::SetInt(p.key, p.number);
    else
        PlayerPrefs::SetString(p.key, p.value);
    return {};
}

}  // namespace tb
