// The press a button shows: shrink, grow back in 0.02 s steps of unscaled time.
#include "platform/PressAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Time.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class PressAnimationTest : public EngineFixture {
  protected:
    // Makes an object with the given scale and lets one frame pass after adding the component, so
    // Go is later called on one that has already been through a frame.
    PressAnimation* Animated(Vector3 scale = Vector3(1.0f)) {
        GameObject* o = Make({.name = "Button"});
        o->SetLocalScale(scale);
        auto* a = o->AddComponent<PressAnimation>();
        Frames(1);
        return a;
    }
};

TEST_F(PressAnimationTest, HalvesThenGrowsFifteenPercentAStepAndSettlesExactly) {
    PressAnimation* a = Animated();
    a->Go();
    // The first sample is taken before time moves, so it shows the halving that Go does at once.
    std::vector<float> sizes{a->gameObject->LocalScale().y};
    for (int i = 0; i < 7; ++i) {
        Frames(1, PressAnimation::kStep);
        sizes.push_back(a->gameObject->LocalScale().y);
    }
    // Growth multiplies by 1.15: 0.5, 0.575, 0.66125 and so on. The fifth step reaches 1.005679,
    // past full size, so the sixth lands on exactly 1 and the seventh shows that it stays there.
    const std::vector<float> expected = {0.5f,      0.575f,    0.66125f, 0.7604375f,
                                         0.874503f, 1.005679f, 1.0f,     1.0f};
    ASSERT_EQ(sizes.size(), expected.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_NEAR(sizes[i], expected[i], 1e-5f) << "step " << i;
    EXPECT_FALSE(a->IsAnimating());
    EXPECT_EQ(a->gameObject->LocalScale(), Vector3(1.0f));
}

TEST_F(PressAnimationTest, RunsOnAFrozenPanelAndAtAnyFrameRate) {
    PressAnimation* a = Animated(Vector3(2.0f, 1.0f, 1.0f));
    Time::timeScale = 0.0f;  // a pause or result panel
    a->Go();
    // Width and height are halved while z keeps its value.
    EXPECT_EQ(a->gameObject->LocalScale(), Vector3(1.0f, 0.5f, 1.0f));
    Frames(1, 0.05f);  // two steps due, the rest carried
    EXPECT_NEAR(a->gameObject->LocalScale().y, 0.5f * 1.15f * 1.15f, 1e-5f);
    // The 0.01 s carried over plus 0.2 s is ample for the four steps still needed.
    Advance(0.2f, 0.05f);
    EXPECT_FALSE(a->IsAnimating());
    EXPECT_EQ(a->gameObject->LocalScale(), Vector3(2.0f, 1.0f, 1.0f)) << "its own shape back";
}

// Switching off must restore the full size immediately. If the half-grown 0.575 were taken as the
// button's own size, the next press would start from 0.2875 instead of 0.5.
TEST_F(PressAnimationTest, SwitchedOffMidPressItComesBackAtItsOwnSize) {
    PressAnimation* a = Animated();
    a->Go();
    Frames(1, PressAnimation::kStep);
    a->gameObject->SetActive(false);
    EXPECT_EQ(a->gameObject->LocalScale(), Vector3(1.0f));
    a->gameObject->SetActive(true);
    a->Go();
    EXPECT_EQ(a->gameObject->LocalScale(), Vector3(0.5f, 0.5f, 1.0f)) << "not half of a half";
}

}  // namespace
}  // namespace tb::test
