/*
 * Turns a key name into its number by trying the regular families first, whose codes are computed,
 * and then a table for the irregular names. Matching is exact, case included, and a name that
 * nothing matches gives 0.
 */
#include "platform/web/BrowserKeys.h"

namespace tb::web {

namespace {

struct NamedKey {
    std::string_view name;
    int code;
};
// Besides "KeyA".."KeyZ", "Digit0".."Digit9", "F1".."F12" and "Numpad0".."Numpad9".
constexpr NamedKey kNamedKeys[] = {
    {"Enter", 40},         {"Escape", 41},         {"Backspace", 42},
    {"Tab", 43},           {"Space", 44},          {"Minus", 45},
    {"Equal", 46},         {"BracketLeft", 47},    {"BracketRight", 48},
    {"Backslash", 49},     {"Semicolon", 51},      {"Quote", 52},
    {"Backquote", 53},     {"Comma", 54},          {"Period", 55},
    {"Slash", 56},         {"CapsLock", 57},       {"Insert", 73},
    {"Home", 74},          {"PageUp", 75},         {"Delete", 76},
    {"End", 77},           {"PageDown", 78},       {"ArrowRight", 79},
    {"ArrowLeft", 80},     {"ArrowDown", 81},      {"ArrowUp", 82},
    {"NumpadDivide", 84},  {"NumpadMultiply", 85}, {"NumpadSubtract", 86},
    {"NumpadAdd", 87},     {"NumpadEnter", 88},    {"NumpadDecimal", 99},
    {"ControlLeft", 224},  {"ShiftLeft", 225},     {"AltLeft", 226},
    {"ControlRight", 228}, {"ShiftRight", 229},    {"AltRight", 230},
};

// The number after `prefix` ("F12" -> 12), or -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
    // One or two characters must follow the prefix, so the result stays within 0 to 99.
    // "NumpadEnter" is too long and fails here, which leaves it to the table.
    if (!code.starts_with(prefix) || code.size() == prefix.size() ||
        code.size() > prefix.size() + 2)
        return -1;
    int n = 0;
    for (const char c : code.substr(prefix.size())) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

int KeyCodeOf(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return 4 + (code[3] - 'A');
    // Zero sits after nine in the code order: "Digit1" gives 30, "Digit9" 38 and "Digit0" 39. The
    // number pad row below does the same from 89 to 98.
    if (const int d = NumberAfter(code, "Digit"); d >= 0 && d <= 9) return d == 0 ? 39 : 29 + d;
    if (const int d = NumberAfter(code, "Numpad"); d >= 0 && d <= 9) return d == 0 ? 98 : 88 + d;
    // "F1" gives 58 and "F12" 69; "F13" fails the range, is not in the table either and ends as 0.
    if (const int f = NumberAfter(code, "F"); f >= 1 && f <= 12) return 57 + f;
    for (const NamedKey& k : kNamedKeys)
        if (k.name == code) return k.code;
    return 0;
}

}  // namespace tb::web
