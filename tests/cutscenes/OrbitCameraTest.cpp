// The orbit camera on a small fixture: a focus object, the camera, and a box that can stand
// between them.
#include "cutscenes/OrbitCamera.h"

#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Physics.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class OrbitCameraTest : public EngineFixture {
  protected:
    GameObject* focus = nullptr;
    OrbitCamera* orbit = nullptr;

    // Alignment waits until 5 s of unscaled time have passed since start.
    void Build(Vector2 angles = {45.0f, 0.0f}, float focusRadius = 5.0f,
               float focusCentering = 0.5f) {
        focus = Make({.name = "Focus", .position = {0.0f, 1.0f, 0.0f}});
        GameObject* camera = Make({.name = "OrbitCamera", .active = false});
        camera->AddComponent<Camera>(CameraDef{.fieldOfView = 50.0f, .nearClipPlane = 0.3f});
        orbit = camera->AddComponent<OrbitCamera>();
        orbit->focus = focus;
        orbit->orbitAngles = angles;
        orbit->focusRadius = focusRadius;
        orbit->focusCentering = focusCentering;
        camera->SetActive(true);
        Frames(1);
    }
    float CameraToFocus() const {
        return Distance(orbit->gameObject->Position(), orbit->focusPoint);
    }
    // Moves the focus by `step` every frame for `frames` frames.
    void Walk(Vector3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            focus->SetPosition(focus->Position() + step);
            Frames(1);
        }
    }
};

TEST_F(OrbitCameraTest, WithoutLagTheFocusPointIsTheFocusEveryStep) {
    Build({45.0f, 0.0f}, 0.0f);
    focus->SetPosition({3.0f, 1.0f, -2.0f});
    Frames(1);
    EXPECT_EQ(orbit->focusPoint, focus->Position());
    EXPECT_NEAR(CameraToFocus(), orbit->distance, 1e-4f);
}

TEST_F(OrbitCameraTest, AJumpBeyondTheRadiusLeavesThePointExactlyAtTheRadius) {
    Build({45.0f, 0.0f}, 2.0f, 0.0f);
    focus->SetPosition({10.0f, 1.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(Distance(orbit->focusPoint, focus->Position()), 2.0f, 1e-4f);
}

TEST_F(OrbitCameraTest, ATinyLagIsNotCentred) {
    Build({45.0f, 0.0f}, 5.0f, 0.5f);
    focus->SetPosition({0.008f, 1.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(orbit->focusPoint, Vector3(0.0f, 1.0f, 0.0f));
    focus->SetPosition({1.0f, 1.0f, 0.0f});
    Frames(1);
    EXPECT_GT(orbit->focusPoint.x, 0.0f) << "a real lag is centred";
    EXPECT_LT(orbit->focusPoint.x, 1.0f);
}

TEST_F(OrbitCameraTest, TheCameraKeepsItsAnglesUntilTheAlignDelayHasPassed) {
    Build({30.0f, 0.0f});
    Walk({0.1f, 0.0f, 0.0f}, 60);  // well under 5 s since start
    EXPECT_FLOAT_EQ(orbit->orbitAngles.y, 0.0f);
}

struct PitchCase {
    const char* label;
    float startPitch;
    float expected;
};

class OrbitPitch : public OrbitCameraTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OrbitPitch, AlignmentKeepsThePitchWithinItsLimitsAndTheYawInARound) {
    Build({GetParam().startPitch, 350.0f});
    Advance(5.1f);
    // Travel along +x (heading 90): the yaw turns toward it across 0.
    Walk({0.1f, 0.0f, 0.0f}, 120);
    EXPECT_FLOAT_EQ(orbit->orbitAngles.x, GetParam().expected);
    EXPECT_GE(orbit->orbitAngles.y, 0.0f);
    EXPECT_LT(orbit->orbitAngles.y, 360.0f);
    EXPECT_GT(orbit->orbitAngles.y, 0.0f) << "turned past north toward the heading";
    EXPECT_LE(orbit->orbitAngles.y, 90.0f);
    // The look rotation is the orbit angles' rotation.
    EXPECT_LT(AngleBetween(orbit->gameObject->Rotation(),
                           Euler(orbit->orbitAngles.x, orbit->orbitAngles.y, 0.0f)),
              0.01f);
}

INSTANTIATE_TEST_SUITE_P(Limits, OrbitPitch,
                         ::testing::Values(PitchCase{"AboveTheTop", 80.0f, 45.0f},
                                           PitchCase{"BelowTheBottom", -70.0f, -45.0f},
                                           PitchCase{"Inside", 20.0f, 20.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(OrbitCameraTest, AHeadingStraightBehindDoesNotTurnTheCamera) {
    Build({30.0f, 0.0f});
    Advance(5.1f);
    Walk({0.0f, 0.0f, -0.1f}, 60);  // heading 180, the opposite of the yaw
    EXPECT_FLOAT_EQ(orbit->orbitAngles.y, 0.0f);
}

TEST_F(OrbitCameraTest, InvalidLimitsCollapseToTheLowerOne) {
    Build();
    orbit->minVerticalAngle = 10.0f;
    orbit->maxVerticalAngle = -10.0f;
    orbit->OnValidate();
    EXPECT_EQ(orbit->maxVerticalAngle, 10.0f);
}

TEST_F(OrbitCameraTest, SceneryBetweenFocusAndCameraPullsItInWithoutTurningIt) {
    Build({0.0f, 0.0f}, 0.0f);
    const Quaternion before = orbit->gameObject->Rotation();
    EXPECT_NEAR(CameraToFocus(), 5.0f, 1e-4f);
    // A wall 2 m behind the focus, across the camera's line.
    GameObject* wall = Make({.name = "Wall", .position = {0.0f, 1.0f, -2.0f}});
    wall->AddComponent<Collider>(ColliderDef{.size = {4.0f, 4.0f, 0.2f}});
    Frames(2);
    // Its near plane (0.3 m ahead) rests on the wall's near face, 1.9 m from the focus.
    EXPECT_NEAR(CameraToFocus(), 1.9f + 0.3f, 0.02f);
    EXPECT_LT(AngleBetween(orbit->gameObject->Rotation(), before), 0.01f);
    // Scenery on a layer the camera ignores does not block it.
    wall->layer = 5;
    orbit->obstructionMask = ~(1 << 5);
    Frames(1);
    EXPECT_NEAR(CameraToFocus(), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace tb::test
