#include "platform/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using CameraTest = EngineFixture;

TEST_F(CameraTest, MainIsTheActiveCameraWithHighestDepthFirstCreatedOnTies) {
    auto* a = Make({.name = "A"})->AddComponent<Camera>(CameraDef{.depth = 1});
    auto* b = Make({.name = "B"})->AddComponent<Camera>(CameraDef{.depth = 1});
    GameObject* top = Make({.name = "Top"});
    auto* c = top->AddComponent<Camera>(CameraDef{.depth = 5});
    EXPECT_EQ(Camera::Main(), c);
    top->SetActive(false);
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
}

TEST_F(CameraTest, ViewKeepsForwardAheadAndRightOnTheRight) {
    GameObject* o = Make({.name = "Cam", .position = {0, 1, 0}, .euler = {0, 90, 0}});
    auto* cam = o->AddComponent<Camera>();
    // Facing +X (yaw 90): a point ahead is in the middle, one to the camera's right (-Z world)
    // lands right of centre, one above lands above centre.
    const Vector3 ahead = cam->WorldToScreenPoint({10, 1, 0});
    EXPECT_NEAR(ahead.x, Screen::width / 2.0f, 0.5f);
    EXPECT_NEAR(ahead.y, Screen::height / 2.0f, 0.5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({10, 1, -2}).x, Screen::width / 2.0f);
    EXPECT_LT(cam->WorldToScreenPoint({10, 3, 0}).y, Screen::height / 2.0f);
    // Behind the camera: negative w, outside the view.
    const glm::vec4 clip = cam->ViewProjection() * glm::vec4(-10, 1, 0, 1);
    EXPECT_LT(clip.w, 0.0f);
}

TEST_F(CameraTest, NarrowScreenKeepsTheAuthoredWidthOfTheView) {
    auto* cam = Make({.name = "Cam"})->AddComponent<Camera>(CameraDef{.fieldOfView = 40.0f});
    // A point on the right edge of a 16:9 picture, 10 m ahead.
    const float halfWidth = 10.0f * std::tan(glm::radians(20.0f)) * 16.0f / 9.0f;
    for (const float shape : {16.0f / 9.0f, 4.0f / 3.0f, 9.0f / 16.0f}) {
        cam->SetAspect(shape);
        const glm::vec4 clip = cam->ViewProjection() * glm::vec4(halfWidth, 0.0f, 10.0f, 1.0f);
        EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-4f) << "aspect " << shape;
    }
    // Wider screens see more at the sides and keep the authored height.
    cam->SetAspect(21.0f / 9.0f);
    const glm::vec4 top =
        cam->ViewProjection() * glm::vec4(0.0f, 10.0f * std::tan(glm::radians(20.0f)), 10.0f, 1.0f);
    EXPECT_NEAR(top.y / top.w, 1.0f, 1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
    auto* cam = Make()->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->aspect, static_cast<float>(Screen::width) / Screen::height);
    cam->SetAspect(2.0f);
    Camera::OnScreenResized();
    EXPECT_FLOAT_EQ(cam->aspect, 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect, static_cast<float>(Screen::width) / Screen::height);
}

}  // namespace
}  // namespace tb::test
