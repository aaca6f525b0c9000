// Pose sampling for drawing: keys interpolated at normalised times, loops wrapping through the
// first key, one-shots clamping, and the Animator's blend of two clips during a cross-fade.
#include "platform/Pose.h"

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/ControllerAsset.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Builds a clip from (time, value) pairs. The value goes into the spine's x and, divided by 100,
// into the pelvis offset's y, so one expected number checks both a joint and the offset: 40 gives
// a spine x of 40 and an offset of 0.4. Keys are appended in the order given, and the caller lists
// them by rising time.
ClipData ClipWithSpineKeys(bool loop, std::initializer_list<std::pair<float, float>> keys) {
    ClipData clip;
    clip.loop = loop;
    for (auto [t, x] : keys) {
        PoseKey k;
        k.t = t;
        k.pose[Joint::Spine] = {x, 0.0f, 0.0f};
        k.pose.pelvisOffset = {0.0f, x / 100.0f, 0.0f};
        clip.pose.push_back(k);
    }
    return clip;
}

// One sampling case. The time is a normalised clip time and may lie beyond 1: a one-shot then
// holds its last key, while a loop starts another cycle.
struct SampleCase {
    const char* label;
    bool loop;
    float t;
    float expectedSpineX;
};

class PoseSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(PoseSampleTest, SampleInterpolatesBetweenKeysWrappingOrClamping) {
    const SampleCase& c = GetParam();
    // Keys cover only 0.25..0.75, so wrapping and clamping give different answers.
    const ClipData clip = ClipWithSpineKeys(c.loop, {{0.25f, 0.0f}, {0.5f, 40.0f}, {0.75f, 20.0f}});
    // The neck has no key in the clip, so it must stay zero whatever the sampling does to the
    // spine.
    const Pose p = SampleClipPose(clip, c.t);
    EXPECT_NEAR(p[Joint::Spine].x, c.expectedSpineX, 1e-4f);
    EXPECT_NEAR(p.pelvisOffset.y, c.expectedSpineX / 100.0f, 1e-6f);
    EXPECT_EQ(p[Joint::Neck], Vector3(0.0f));  // never keyed
}

// The loop values come from the gap between the last key at 0.75 (value 20) and the first key one
// cycle on, at 1.25 (value 0). That gap is 0.5 long, so time 0 lies halfway and gives 10, and
// 0.875 lies a quarter in and gives 15. In the second cycle 1.375 is 0.375 again, halfway from 0
// to 40, which gives 20.
INSTANTIATE_TEST_SUITE_P(Pose, PoseSampleTest,
                         ::testing::Values(SampleCase{"OnKey", false, 0.5f, 40.0f},
                                           SampleCase{"BetweenKeys", false, 0.375f, 20.0f},
                                           SampleCase{"OneShotBeforeFirstKey", false, 0.0f, 0.0f},
                                           SampleCase{"OneShotPastTheEnd", false, 3.0f, 20.0f},
                                           SampleCase{"LoopWrapsThroughFirstKey", true, 0.0f,
                                                      10.0f},
                                           SampleCase{"LoopAfterLastKey", true, 0.875f, 15.0f},
                                           SampleCase{"LoopSecondCycle", true, 1.375f, 20.0f}),
                         [](const auto& info) { return info.param.label; });

// A clip with no keys must still yield a usable pose, all zero. The blend is linear from the first
// pose to the second: weight 0.25 between 10 and 30 gives 15, and between 0 and 90 degrees gives
// 22.5. Weights 2 and -1 must return the second and the first pose, not run past them.
TEST(PoseTest, ClipWithoutKeysGivesZeroPoseAndBlendClampsItsWeight) {
    EXPECT_EQ(SampleClipPose(ClipData{}, 0.3f)[Joint::RKnee], Vector3(0.0f));
    Pose a, b;
    a[Joint::LElbow] = {10, 0, 0};
    b[Joint::LElbow] = {30, 0, 0};
    b.rootEuler = {0, 90, 0};
    EXPECT_EQ(BlendPoses(a, b, 0.25f)[Joint::LElbow], Vector3(15, 0, 0));
    EXPECT_EQ(BlendPoses(a, b, 0.25f).rootEuler, Vector3(0, 22.5f, 0));
    EXPECT_EQ(BlendPoses(a, b, 2.0f)[Joint::LElbow], Vector3(30, 0, 0));
    EXPECT_EQ(BlendPoses(a, b, -1.0f)[Joint::LElbow], Vector3(10, 0, 0));
}

// Builds a key that names every joint in enum order and gives joint i the x value i + 1. Distinct
// values reveal two swapped names, and starting at 1 tells a parsed joint from one left at zero.
TEST(PoseTest, EveryDocumentedJointNameParses) {
    std::string joints;
    for (int i = 0; i < kJointCount; ++i) {
        if (i) joints += ", ";
        joints += "\"" + std::string(JointName(static_cast<Joint>(i))) + "\": [" +
                  std::to_string(i + 1) + ", 0, 0]";
    }
    const std::string text =
        R"({"defaultState": "S", "states": [{"name": "S", "clip": {"length": 1, "pose": [{"t": 0, "joints": {)" +
        joints + "}}]}}]}";
    const auto asset = ControllerAssets::Parse(text, "joints.json");
    const Pose& p = asset->states[0].clip.pose[0].pose;
    for (int i = 0; i < kJointCount; ++i)
        EXPECT_EQ(p.joints[static_cast<size_t>(i)].x, static_cast<float>(i + 1))
            << JointName(static_cast<Joint>(i));
}

class AnimatorPoseTest : public EngineFixture {};

// A is a looping ramp on x and B holds a constant on z, so the two clips' shares of the blended
// shoulder can be read off separate axes.
TEST_F(AnimatorPoseTest, SamplePoseBlendsCurrentAndNextByTheFadeWeight) {
    const auto asset = ControllerAssets::Parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "defaultState": "A",
      "states": [
        {"name": "A", "clip": {"length": 1, "loop": true,
          "pose": [{"t": 0, "joints": {"rShoulder": [0, 0, 0]}}, {"t": 1, "joints": {"rShoulder": [100, 0, 0]}}]}},
        {"name": "B", "clip": {"length": 1, "pose": [{"t": 0, "joints": {"rShoulder": [0, 0, 90]}}]}}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}], "duration": 0.5}]
    })",
                                               "pose.json");
    auto* a = Make()->AddComponent<Animator>(AnimatorDef{.controller = asset});
    Frames(15);  // A at a quarter
    EXPECT_NEAR(a->SamplePose()[Joint::RShoulder].x, 25.0f, 1e-3f);
    a->SetTrigger("Go");
    // The fade lasts 0.5 s and these 15 frames cover 0.25 s of it, hence the weight of 0.5.
    Frames(15);
    ASSERT_TRUE(a->IsInTransition(0));
    const float w = a->GetNextAnimatorClipInfo(0).weight;
    EXPECT_NEAR(w, 0.5f, 1e-4f);
    // The expected pose is built from the weight and time the animator itself reports. With w at
    // 0.5 and A halfway through its clip, x would be 0.5 * 100 * 0.5 = 25 and z would be 0.5 * 90
    // = 45.
    const float aTime = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const Vector3 shoulder = a->SamplePose()[Joint::RShoulder];
    EXPECT_NEAR(shoulder.x, (1.0f - w) * 100.0f * aTime, 1e-3f);
    EXPECT_NEAR(shoulder.z, w * 90.0f, 1e-3f);
    // Twenty frames are a third of a second, more than the quarter left of the fade, so B alone
    // remains and A's x share must be gone entirely.
    Frames(20);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(a->SamplePose()[Joint::RShoulder], Vector3(0, 0, 90));
}

}  // namespace
}  // namespace tb::test
