#include "platform/web/BrowserKeys.h"

#include <gtest/gtest.h>

#include "platform/KeyBindings.h"

namespace tb::web {
namespace {

// A browser key name gives the code whose name the bindings show: the key on the controls
// screen is the key the player pressed.
TEST(BrowserKeysTest, BrowserKeyNamesGiveTheCodesOfTheSameKeys) {
    const struct {
        const char* browser;
        const char* shown;
    } cases[] = {
        {"KeyA", "A"},
        {"KeyJ", "J"},
        {"KeyZ", "Z"},
        {"Digit1", "1"},
        {"Digit0", "0"},
        {"Numpad7", "Keypad 7"},
        {"Numpad0", "Keypad 0"},
        {"F1", "F1"},
        {"F12", "F12"},
        {"Space", "Space"},
        {"ArrowLeft", "Left"},
        {"ArrowUp", "Up"},
        {"Enter", "Enter"},
        {"NumpadEnter", "Keypad Enter"},
        {"Escape", "Esc"},
        {"Equal", "Equals"},
        {"BracketLeft", "Left Bracket"},
        {"NumpadDecimal", "Keypad ."},
        {"ShiftRight", "Right Shift"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyBindings::KeyName(KeyCodeOf(c.browser)), c.shown) << c.browser;
}

TEST(BrowserKeysTest, NamesWithoutACodeAreNoKey) {
    for (const char* name : {"", "Key", "KeyAB", "Keya", "Digit", "Digit10", "F0", "F13", "F1x",
                             "Numpad", "Fn", "MetaLeft", "IntlBackslash", "arrowleft"})
        EXPECT_EQ(KeyCodeOf(name), 0) << '"' << name << '"';
}

}  // namespace
}  // namespace tb::web
