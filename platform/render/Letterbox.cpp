/*
 * Fits the portrait screen into a surface and maps surface points back through the resulting box,
 * so both must share units.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

#include "platform/engine/Camera.h"

namespace render {

Letterbox FitScreen(float surfaceWidth, float surfaceHeight) {
    constexpr float kWidth = engine::Camera::kScreenWidth;
    constexpr float kHeight = engine::Camera::kScreenHeight;
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return {};
    // The tighter axis sets the scale: 1440 x 1280 gives min(2, 1) = 1, leaving bars of 360 left
    // and right.
    float scale = std::min(surfaceWidth / kWidth, surfaceHeight / kHeight);
    Letterbox box;
    box.width = kWidth * scale;
    box.height = kHeight * scale;
    box.x = (surfaceWidth - box.width) / 2;
    box.y = (surfaceHeight - box.height) / 2;
    return box;
}

engine::Vec2 ToScreen(const Letterbox& box, engine::Vec2 p) {
    constexpr float kWidth = engine::Camera::kScreenWidth;
    constexpr float kHeight = engine::Camera::kScreenHeight;
    // FitScreen's empty box would mean dividing by zero below, so the screen centre is returned.
    if (box.width <= 0 || box.height <= 0) return {kWidth / 2, kHeight / 2};
    float x = (p.x - box.x) * kWidth / box.width;
    float y = (p.y - box.y) * kHeight / box.height;
    return {std::clamp(x, 0.0f, kWidth), std::clamp(y, 0.0f, kHeight)};
}

} // namespace render
