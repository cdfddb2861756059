/*
 * Converts between screen pixels and world positions for a perspective camera. ViewDirection turns
 * a pixel into a camera-space point at depth 1, which both the ray and ScreenToWorldPoint scale
 * and rotate into the world; Projection goes the other way. Sizes come from the current world's
 * definition, so results depend on which world is current.
 */
#include "platform/engine/Camera.h"

#include <cmath>
#include <optional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {

// The first enabled camera tagged "MainCamera" in listing order, else the first enabled one.
Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* camera : ObjectsOfType<Camera>()) {
        if (!camera->enabled()) continue;
        if (camera->gameObject()->tag == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

int Camera::screenWidth() {
    return World::Current().def().screenWidth;
}
int Camera::screenHeight() {
    return World::Current().def().screenHeight;
}
ScreenArea Camera::visibleArea() {
    const std::optional<ScreenArea>& area = detail::W().visibleArea;
    if (area) return *area;
    return {0, 0, float(screenWidth()), float(screenHeight())};
}
void Camera::SetVisibleArea(const ScreenArea& area) {
    detail::W().visibleArea = area;
}
float Camera::ScreenAspect() {
    return float(screenWidth()) / float(screenHeight());
}

float Camera::TanHalfFov() const {
    return std::tan(fieldOfView * kDeg2Rad / 2);
}

Vec3 Camera::ViewDirection(Vec2 pixel) const {
    float ndcX = 2 * pixel.x / screenWidth() - 1;
    // Maps pixels to -1..1: on a 720 wide screen x 0 gives -1, 360 gives 0 and 720 gives 1. The y
    // line is flipped because pixels grow downwards while the camera's up is positive.
    float ndcY = 1 - 2 * pixel.y / screenHeight();
    float tanHalf = TanHalfFov();
    return {ndcX * tanHalf * ScreenAspect(), ndcY * tanHalf, 1};
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    Vec3 view = ViewDirection(pixel);
    Quat rotation = transform()->rotation();
    // The view vector has z 1, so scaling it by nearClip lands exactly on the near plane. Only the
    // direction is normalized; normalizing before the scaling would pull off-centre origins in
    // front of that plane.
    return {transform()->position() + rotation * (view * nearClip), (rotation * view).Normalized()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return projection().ToScreen(world);
}

Camera::Projection Camera::projection() const {
    // A snapshot: it does not follow a camera that moves afterwards, so take a new one then.
    return {transform()->rotation().Inverse(),
            transform()->position(),
            TanHalfFov(),
            ScreenAspect(),
            float(screenWidth()),
            float(screenHeight())};
}

Vec3 Camera::Projection::ToScreen(Vec3 world) const {
    Vec3 local = inverse * (world - eye);
    // A point in the camera's own plane has no projection; keep the numbers finite.
    float depth = std::fabs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
    float ndcX = local.x / (depth * tanHalf * aspect);
    float ndcY = local.y / (depth * tanHalf);
    // Returns the true depth, not the adjusted one, so a negative z still marks a point behind the
    // camera.
    return {(ndcX + 1) / 2 * width, (1 - ndcY) / 2 * height, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 local = ViewDirection({screen.x, screen.y}) * screen.z;
    return transform()->position() + transform()->rotation() * local;
}

} // namespace engine
