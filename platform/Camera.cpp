#include "platform/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/GameObject.h"
#include "platform/Input.h"

namespace tb {

namespace {

// Every live camera in creation order.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

float ScreenAspect() {
    return Screen::height > 0
               ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height)
               : 1.0f;
}

}  // namespace

Camera::Camera() : Camera(CameraDef{}) {}

Camera::Camera(const CameraDef& def)
    : fieldOfView(def.fieldOfView),
      nearClipPlane(def.nearClipPlane),
      farClipPlane(def.farClipPlane),
      aspect(ScreenAspect()),
      depth(def.depth),
      backgroundColor(def.backgroundColor) {
    Cameras().push_back(this);
}

Camera::~Camera() {
    std::erase(Cameras(), this);
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras())
        if (c->IsActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

void Camera::OnScreenResized() {
    for (Camera* c : Cameras())
        if (!c->customAspect_) c->aspect = ScreenAspect();
}

void Camera::SetAspect(float widthOverHeight) {
    if (!(widthOverHeight > 0.0f)) return;
    aspect = widthOverHeight;
    customAspect_ = true;
}

void Camera::ResetAspect() {
    customAspect_ = false;
    aspect = ScreenAspect();
}

glm::mat4 Camera::View() const {
    if (!gameObject) return glm::mat4(1.0f);
    // World to camera-local (rigid: scale does not shrink the view), then flip Z: the game
    // looks down +Z with X to the right, OpenGL down -Z. The flip mirrors handedness, so the
    // renderer treats clockwise triangles as front faces.
    const glm::mat3 r = glm::mat3_cast(glm::normalize(gameObject->Rotation()));
    glm::mat4 worldToLocal(glm::transpose(r));
    worldToLocal = glm::translate(worldToLocal, -gameObject->Position());
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
    return flip * worldToLocal;
}

glm::mat4 Camera::Projection() const {
    float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    const float shape = aspect > 0.0f ? aspect : 1.0f;
    // The field of view is authored for a 16:9 screen. A narrower one (a phone held upright, a
    // small desktop window) keeps the authored width of the view and sees more above and below,
    // instead of losing the sides of the picture.
    constexpr float kAuthoredShape = 16.0f / 9.0f;
    if (shape < kAuthoredShape)
        fov = std::min(2.0f * std::atan(std::tan(fov * 0.5f) * kAuthoredShape / shape),
                       glm::radians(170.0f));
    return glm::perspective(fov, shape, nearPlane, farPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    const float along =
        gameObject ? glm::dot(world - gameObject->Position(), gameObject->Forward()) : 0.0f;
    if (std::abs(clip.w) < 1e-9f) return {0.0f, 0.0f, along};
    const Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::width),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(Screen::height), along};
}

}  // namespace tb
