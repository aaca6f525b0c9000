// Hand reach: the weight's rise and fall and what the inverse-kinematics pass asks for.
#include "bout/FighterFixture.h"
#include "bout/IKControl.h"

namespace tb::test {
namespace {

// Steps a lone fighter with an animator and checks the hand and look goals that the hand-reach
// component writes into it. One weight, ramped frame by frame while ikActive is on and dropped
// when it is off, drives these goals. A goal gets weight only once its target object is set.
class IKControlTest : public EngineFixture {
  protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called explicitly before anything
        // is made.
        EngineFixture::SetUp();
        fighter = Make({.name = "Fighter"});
        anim = fighter->AddComponent<Animator>(AnimatorDef{.controller = FighterController()});
        ik = fighter->AddComponent<IKControl>();
    }

    GameObject* fighter = nullptr;
    Animator* anim = nullptr;
    IKControl* ik = nullptr;
};

// The weight grows by about 0.02 a frame: 25 frames give 0.5, and 55 would give 1.1 if it were not
// capped at exactly 1. It grows even with no target, so a hand target set afterwards gets full
// weight in a single frame instead of easing in.
TEST_F(IKControlTest, WeightRisesToExactlyOneWithoutTargetsAndATargetSetLaterIsReachedAtOnce) {
    ik->ikActive = true;
    Frames(25);
    EXPECT_NEAR(ik->WeightValue, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(ik->WeightValue, 1.0f);
    EXPECT_EQ(anim->ik()[AvatarIKGoal::LeftHand].positionWeight, 0.0f);

    GameObject* fist = Make({.name = "Fist", .position = {0.3f, 1.2f, 0.5f}});
    ik->leftHandObj = fist;
    Frames(1);
    const IKGoal& left = anim->ik()[AvatarIKGoal::LeftHand];
    EXPECT_EQ(left.positionWeight, 1.0f);
    EXPECT_EQ(left.rotationWeight, 1.0f);
    EXPECT_EQ(left.position, fist->Position());
    EXPECT_EQ(anim->ik()[AvatarIKGoal::RightHand].positionWeight, 0.0f);
}

// The drop is not clamped in the same frame: 0.3 - 0.4 leaves -0.1 visible for one frame before
// the next one sets exactly zero.
TEST_F(IKControlTest, WeightFallsByPointFourAndIsPinnedAtZeroTheFrameAfter) {
    ik->WeightValue = 0.3f;
    ik->ikActive = false;
    Frames(1);
    EXPECT_NEAR(ik->WeightValue, -0.1f, 1e-6f);
    Frames(1);
    EXPECT_EQ(ik->WeightValue, 0.0f);
}

TEST_F(IKControlTest, LookTargetGetsThirtyPercentOfTheWeight) {
    GameObject* look = Make({.name = "Look", .position = {0.0f, 1.6f, 2.0f}});
    ik->lookObj = look;
    ik->WeightValue = 1.0f;
    ik->ikActive = true;
    Frames(1);
    EXPECT_FLOAT_EQ(anim->ik().lookAtWeight, 0.3f);
    EXPECT_EQ(anim->ik().lookAtPosition, look->Position());
}

}  // namespace
}  // namespace tb::test
