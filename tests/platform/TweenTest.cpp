/*
 * Runs position, rotation and field-of-view tweens on objects of an engine fixture and checks the
 * values they write after set stretches of time. A test adds a tween from its def, moves the clock
 * with Advance, then reads the transform or the camera back. Between them the tests pin when a
 * tween starts, which clock it follows, what Retarget and re-enabling do to a run, and in which
 * space or units the value is interpolated.
 */
#include "platform/Tween.h"

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Compares axis by axis, so a failure names the component that is off. The default tolerance of
// 0.001 leaves room for float rounding.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using TweenTest = EngineFixture;

// One row for a 2 second tween from (0, 0, 0) to (4, 2, 0). expectedHalfway is read after 1 second
// of Advance and expectedAfter after 3 seconds in total.
struct ClockCase {
    const char* name;
    bool ignoreTimeScale;
    float timeScale;
    Vector3 expectedHalfway;
    Vector3 expectedAfter;
    bool finished;
};

class TweenClockTest : public EngineFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClockTest, EndValueFollowsItsClock) {
    const ClockCase& c = GetParam();
    // Set before the first Advance, so the whole run is measured at this scale.
    Time::timeScale = c.timeScale;
    GameObject* cam = Make({.name = "Cam"});
    auto* tween = cam->AddComponent<PositionTween>(TweenDef{.from = {0, 0, 0},
                                                            .to = {4, 2, 0},
                                                            .duration = 2.0f,
                                                            .ignoreTimeScale = c.ignoreTimeScale});
    Advance(1.0f);
    ExpectNear(cam->LocalPosition(), c.expectedHalfway);
    // At scale 0.5 the 3 seconds count as 1.5 of 2, so the tween stands at 0.75 of the way, (3,
    // 1.5, 0), and is unfinished. At scale 1 they overshoot the duration and the value stays at
    // the end.
    Advance(2.0f);
    ExpectNear(cam->LocalPosition(), c.expectedAfter);
    EXPECT_EQ(tween->finished, c.finished);
}

INSTANTIATE_TEST_SUITE_P(
    TweenClocks, TweenClockTest,
    ::testing::Values(ClockCase{"Scaled", false, 1.0f, {2, 1, 0}, {4, 2, 0}, true},
                      ClockCase{"ScaledSlowMotion", false, 0.5f, {1, 0.5f, 0}, {3, 1.5f, 0}, false},
                      ClockCase{"ScaledFrozen", false, 0.0f, {0, 0, 0}, {0, 0, 0}, false},
                      ClockCase{"UnscaledFrozen", true, 0.0f, {2, 1, 0}, {4, 2, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, RetargetContinuesFromTheCurrentValue) {
    GameObject* cam = Make({.name = "Cam"});
    auto* tween = cam->AddComponent<PositionTween>(
        TweenDef{.from = {0, 0, 0}, .to = {10, 0, 0}, .duration = 1.0f});
    int finishedCalls = 0;
    tween->onFinished = [&] { ++finishedCalls; };
    Advance(0.5f);
    ExpectNear(cam->LocalPosition(), {5, 0, 0});

    // Half-way through the first run the value is (5, 0, 0). Retarget takes that as the new start
    // and times the new run from zero, so 0.5 of its 1 second later z is 5.
    tween->Retarget({5, 0, 10}, 1.0f);
    ExpectNear(tween->from, {5, 0, 0});
    Advance(0.5f);
    ExpectNear(cam->LocalPosition(), {5, 0, 5});
    EXPECT_FALSE(tween->finished);
    Advance(1.0f);
    ExpectNear(cam->LocalPosition(), {5, 0, 10});
    EXPECT_TRUE(tween->finished);
    // The run cut short by Retarget does not report an end; the callback counts the completed run
    // alone.
    EXPECT_EQ(finishedCalls, 1);
}

TEST_F(TweenTest, EnablingAgainRestartsFromTheStart) {
    GameObject* cam = Make({.name = "Cam"});
    auto* tween = cam->AddComponent<PositionTween>(
        TweenDef{.from = {0, 0, 0}, .to = {0, 0, 6}, .duration = 1.0f});
    Advance(1.0f);
    ASSERT_TRUE(tween->finished);
    tween->SetEnabled(false);
    tween->to = {0, 6, 0};  // an authored tween given a new target before it is switched on
    // Enabling clears finished and plays from `from` again, with the target as it stands now: half
    // of (0, 6, 0) after 0.5 seconds.
    tween->SetEnabled(true);
    EXPECT_FALSE(tween->finished);
    Advance(0.5f);
    ExpectNear(cam->LocalPosition(), {0, 3, 0});
}

TEST_F(TweenTest, WaitsForBeginWhenNotStartedOnEnable) {
    GameObject* cam = Make({.name = "Cam", .position = {1, 1, 1}});
    auto* tween = cam->AddComponent<PositionTween>(
        TweenDef{.from = {0, 0, 0}, .to = {2, 0, 0}, .duration = 1.0f, .startOnEnable = false});
    Advance(1.0f);
    // Before Begin the tween writes nothing, not even its start value: the object keeps (1, 1, 1)
    // instead of jumping to the origin.
    ExpectNear(cam->LocalPosition(), {1, 1, 1});
    tween->Begin();
    Advance(1.0f);
    ExpectNear(cam->LocalPosition(), {2, 0, 0});
}

TEST_F(TweenTest, DelayHoldsTheValueUntilItRunsOut) {
    GameObject* cam = Make({.name = "Cam"});
    cam->AddComponent<PositionTween>(
        TweenDef{.from = {0, 0, 0}, .to = {2, 0, 0}, .duration = 1.0f, .delay = 0.5f});
    Advance(0.5f);
    ExpectNear(cam->LocalPosition(), {0, 0, 0});
    // The delay used up the first 0.5 seconds, so this is half of the 1 second duration and x is
    // 1.
    Advance(0.5f);
    ExpectNear(cam->LocalPosition(), {1, 0, 0});
}

TEST_F(TweenTest, WorldTweenIgnoresTheParentOffset) {
    GameObject* rig = Make({.name = "Rig", .position = {10, 0, 0}});
    GameObject* cam = Make({.name = "Cam", .parent = rig});
    cam->AddComponent<PositionTween>(
        TweenDef{.from = {0, 0, 0}, .to = {0, 4, 0}, .duration = 1.0f, .local = false});
    Advance(1.0f);
    ExpectNear(cam->Position(), {0, 4, 0});
    // The world position is what the tween sets, so the local one has to cancel the rig's x of 10.
    ExpectNear(cam->LocalPosition(), {-10, 4, 0});
}

TEST_F(TweenTest, RotationInterpolatesEachEulerAngleAsWritten) {
    GameObject* cam = Make({.name = "Cam"});
    cam->AddComponent<RotationTween>(
        TweenDef{.from = {0, 350, 0}, .to = {0, 10, 0}, .duration = 1.0f});
    Advance(0.5f);
    // 350 -> 10 by plain numbers passes 180: the camera faces backwards half-way.
    ExpectNear(cam->Forward(), {0, 0, -1});
    Advance(0.5f);
    ExpectNear(cam->Forward(), {std::sin(glm::radians(10.0f)), 0, std::cos(glm::radians(10.0f))});
}

TEST_F(TweenTest, RotationRetargetKeepsTheWrittenAngles) {
    GameObject* cam = Make({.name = "Cam"});
    auto* tween = cam->AddComponent<RotationTween>(
        TweenDef{.from = {10, -170, 0}, .to = {10, -29, 0}, .duration = 1.0f});
    Advance(1.0f);
    tween->Retarget({10, 50, 0}, 1.0f);
    // Folding would turn -29 into 331 and send the next run to 50 the long way down.
    ExpectNear(tween->from, {10, -29, 0});  // not folded into 0..360
}

TEST_F(TweenTest, FieldOfViewTweenDrivesTheCameraOnItsObject) {
    GameObject* cam = Make({.name = "Cam"});
    auto* camera = cam->AddComponent<Camera>();
    auto* fov = cam->AddComponent<FieldOfViewTween>(
        FloatTweenDef{.from = 60, .to = 40, .duration = 2.0f, .ignoreTimeScale = true});
    // Scaled time stands still from here on, so both the first run and the retargeted one must be
    // moving on the unscaled clock.
    Time::timeScale = 0.0f;
    Advance(2.0f);
    EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-3f);

    fov->Retarget(50.0f, 1.0f);
    EXPECT_FLOAT_EQ(fov->from, 40.0f);
    Advance(0.5f);
    EXPECT_NEAR(camera->fieldOfView, 45.0f, 1e-3f);
}

TEST_F(TweenTest, FieldOfViewTweenWithoutCameraIsCaughtAndTheFrameGoesOn) {
    GameObject* cam = Make({.name = "NoCamera"});
    cam->AddComponent<FieldOfViewTween>(FloatTweenDef{.from = 60, .to = 40, .duration = 1.0f});
    GameObject* other = Make({.name = "Other"});
    other->AddComponent<PositionTween>(TweenDef{.to = {1, 0, 0}, .duration = 1.0f});
    // The tween without a camera fails inside this call. Advance must still return and the other
    // object's tween must still reach its end.
    Advance(1.0f);
    ExpectNear(other->LocalPosition(), {1, 0, 0});
}

TEST_F(TweenTest, LaterTweenOnTheSameObjectWins) {
    GameObject* cam = Make({.name = "Cam"});
    cam->AddComponent<PositionTween>(
        TweenDef{.from = {0, 0, 0}, .to = {1, 0, 0}, .duration = 5.0f});
    cam->AddComponent<PositionTween>(
        TweenDef{.from = {0, 0, 0}, .to = {0, 2, 0}, .duration = 1.0f});
    Advance(1.0f);
    // Both tweens write the same position. The first alone would give x = 0.2 here, so a zero x
    // shows that the second replaces the value and does not add to it.
    ExpectNear(cam->LocalPosition(), {0, 2, 0});
}

}  // namespace
}  // namespace tb::test
