#pragma once
// Perspective camera. The game's frame is left-handed (Y up, Z forward, X right); View()
// turns it into the right-handed, -Z-forward eye space OpenGL projections expect.
//
//   auto* cam = CreateObject({.name = "GameCamera"})->AddComponent<Camera>(CameraDef{.depth = 1});
//   Camera* main = Camera::Main();
#include <glm/glm.hpp>

#include "platform/Color.h"
#include "platform/Component.h"

namespace tb {

// Creation parameters of a camera.
struct CameraDef {
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    float depth = 0.0f;
    Color backgroundColor = Color::Rgb(25, 28, 36);
};

class Camera : public Component {
  public:
    Camera();
    explicit Camera(const CameraDef& def);
    ~Camera() override;

    // Vertical, degrees, for a 16:9 screen; a narrower screen keeps that width of view.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 500.0f;
    // Width over height; follows the screen until set (ResetAspect goes back to following).
    float aspect = 1.0f;
    // The highest depth draws on top and is the main camera.
    float depth = 0.0f;
    Color backgroundColor = Color::Rgb(25, 28, 36);

    // The active, enabled camera with the highest depth (earliest created on a tie), or nullptr.
    static Camera* Main();
    // The window changed size: cameras that follow the screen take its new aspect.
    static void OnScreenResized();
    void SetAspect(float widthOverHeight);
    void ResetAspect();

    // World to OpenGL eye space (right-handed, looking down -Z).
    glm::mat4 View() const;
    // OpenGL clip space from eye space.
    glm::mat4 Projection() const;
    glm::mat4 ViewProjection() const { return Projection() * View(); }
    // Pixel (origin top-left, y down) of a world point; z is the distance along the view axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;

    const char* TypeName() const override { return "Camera"; }

  private:
    bool customAspect_ = false;
};

}  // namespace tb
