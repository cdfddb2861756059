// A perspective camera looking along its transform's forward (+z unrotated), up +y, onto a portrait
// screen of 720 x 1280 pixels with the origin at the top left and y growing downwards.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Physics.h"
#include "platform/engine/ScreenArea.h"

namespace engine {

class Camera final : public Component {
  public:
    // The screen every world is made with unless its definition says otherwise; the drawing keeps to it.
    static constexpr int kScreenWidth = 720;
    static constexpr int kScreenHeight = 1280;
    // The current world's screen, in pixels.
    static int screenWidth();
    static int screenHeight();
    // What the window shows of it: the whole design screen until a window says otherwise.
    static ScreenArea visibleArea();
    static void SetVisibleArea(const ScreenArea& area);

    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;

    static constexpr float aspect() { return float(kScreenWidth) / kScreenHeight; }

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled one.
    static Camera* Main();

    // From the near plane through the pixel, unit direction.
    Ray ScreenPointToRay(Vec2 pixel) const;
    // x, y in pixels; z is the depth along the camera's forward (negative behind the camera).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The same for many points while the camera holds still: its pose and lens read once.
    struct Projection {
        Quat inverse;
        Vec3 eye;
        float tanHalf, aspect, width, height;
        Vec3 ToScreen(Vec3 world) const;
    };
    Projection projection() const;
    // The inverse: pixel x, y and a depth along the forward.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

  private:
    static float ScreenAspect();
    // The point in camera space at depth 1 seen through the pixel.
    Vec3 ViewDirection(Vec2 pixel) const;
    float TanHalfFov() const;
};

} // namespace engine
