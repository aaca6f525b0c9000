// The press animation: half size at the press, 15 % growth per physics step, exactly full size
// on the step after it reaches it.
#include "frontend/ButtonAnimation.h"

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class ButtonAnimationTest : public EngineFixture {
  protected:
    // Physics steps run every 0.02 s: frames of exactly that length give one step each.
    static constexpr float kStep = 0.02f;
};

TEST_F(ButtonAnimationTest, PressHalvesTheButtonThenItGrowsBackToExactlyFullSize) {
    GameObject* button = Make({.name = "Button"});
    auto* press = button->AddComponent<ButtonAnimation>();
    Frames(1, kStep);
    press->Go();
    EXPECT_FLOAT_EQ(button->LocalScale().x, 0.5f);
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(button->LocalScale().x, 0.575f);
    EXPECT_FLOAT_EQ(button->LocalScale().y, 0.575f);
    Frames(4, kStep);
    EXPECT_NEAR(button->LocalScale().y, 1.0057f, 1e-3f) << "the fifth step passes full size";
    EXPECT_TRUE(press->IsAnimating());
    Frames(1, kStep);
    EXPECT_EQ(button->LocalScale(), Vector3(1.0f));
    EXPECT_FALSE(press->IsAnimating());
}

TEST_F(ButtonAnimationTest, KeepsTheSizeTheButtonHadWhenItWasShown) {
    GameObject* button = Make({.name = "Button", .scale = {2.0f, 1.5f, 1.0f}});
    auto* press = button->AddComponent<ButtonAnimation>();
    Frames(1, kStep);
    press->Go();
    Frames(10, kStep);
    EXPECT_EQ(button->LocalScale(), Vector3(2.0f, 1.5f, 1.0f));
}

TEST_F(ButtonAnimationTest, AButtonHiddenMidPressComesBackAtFullSize) {
    GameObject* button = Make({.name = "Button"});
    auto* press = button->AddComponent<ButtonAnimation>();
    Frames(1, kStep);
    press->Go();
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_EQ(button->LocalScale(), Vector3(1.0f));
    press->Go();
    EXPECT_FLOAT_EQ(button->LocalScale().x, 0.5f);
}

}  // namespace
}  // namespace tb::test
