#include "platform/InputTranslator.h"

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using namespace keycode;

class InputTranslatorTest : public EngineFixture {
  protected:
    InputTranslator translator{Input::Feed()};
};

// The page keeps the browser from acting only on the game's keys: a reload or the browser's
// full-screen key still work, while Tab and the arrows do not scroll or leave the page.
TEST_F(InputTranslatorTest, OnlyTheGamesKeysAreClaimed) {
    constexpr int kF5 = 62, kP = 19, kUnknown = 0;
    const struct {
        int code;
        bool claimed;
    } cases[] = {
        {kEscape, true}, {kTab, true},    {kLeft, true},        {kUp, true}, {kJ, true},
        {kSpace, true},  {kReturn, true}, {kKeypadEnter, true}, {kW, true},  {kF5, false},
        {kF11, false},   {kP, false},     {kUnknown, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translator.Key(c.code, true, false, false), c.claimed) << c.code;
        EXPECT_EQ(translator.Key(c.code, false, false, false), c.claimed) << c.code;
    }
}

// The controls screen hears every key pressed, bound or not, once per press.
TEST_F(InputTranslatorTest, EveryPressReachesTheKeyCaptureOnce) {
    constexpr int kP = 19;
    for (const int code : {kP, kJ, kLeft}) {
        translator.Key(code, true, false, false);
        Frames(1);
        EXPECT_EQ(Input::KeyPressed(), code);
        translator.Key(code, true, true, false);  // auto-repeat
        Frames(1);
        EXPECT_NE(Input::KeyPressed(), code) << code << ": a held key is one press";
        translator.Key(code, false, false, false);
    }
}

// Two fingers hold separate touches; a lift of one leaves the other down, and a finger no slot
// knows is dropped rather than lifting someone else's.
TEST_F(InputTranslatorTest, FingersKeepTheirOwnTouches) {
    translator.FingerDown(1001, {100.0f, 600.0f});
    translator.FingerDown(2002, {1100.0f, 600.0f});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 2);
    translator.FingerUp(77, {0.0f, 0.0f});
    translator.FingerMove(77, {0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 2);
    translator.FingerUp(1001, {110.0f, 600.0f});
    Frames(1);
    translator.FingerMove(2002, {1090.0f, 590.0f});
    Frames(1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1090.0f, 590.0f));
    translator.ReleaseAll();
    Frames(2);
    EXPECT_EQ(Input::TouchCount(), 0);
}

}  // namespace
}  // namespace tb::test
