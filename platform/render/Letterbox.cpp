/*
 * Fits the design screen into a surface and maps surface points back to it. FitScreen makes the
 * box that VisibleArea and ToScreen take, so points must be in the units it was fitted in.
 * ToScreen clamps to what VisibleArea returns.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

#include "platform/engine/Camera.h"

namespace render {

namespace {

constexpr float kWidth = engine::Camera::kScreenWidth;
constexpr float kHeight = engine::Camera::kScreenHeight;

} // namespace

Letterbox FitScreen(float surfaceWidth, float surfaceHeight) {
    if (surfaceWidth <= 0 || surfaceHeight <= 0) return {};
    float scale = std::min(surfaceWidth / kWidth, surfaceHeight / kHeight);
    Letterbox box;
    box.width = kWidth * scale;
    box.height = kHeight * scale;
    box.x = (surfaceWidth - box.width) / 2;
    box.y = (surfaceHeight - box.height) / 2;
    // A 1280 x 720 surface gives scale 0.5625: a design screen 405 wide at x 437.5, inside a view
    // 540 wide at viewX 370.
    box.viewWidth = std::min(surfaceWidth, surfaceHeight * kWidestFill);
    box.viewHeight = surfaceHeight;
    box.viewX = (surfaceWidth - box.viewWidth) / 2;
    return box;
}

engine::ScreenArea VisibleArea(const Letterbox& box) {
    if (box.width <= 0 || box.height <= 0 || box.viewWidth <= 0 || box.viewHeight <= 0)
        return {0, 0, kWidth, kHeight};
    float perPixel = kWidth / box.width;
    // Left goes negative when the view is wider than the design screen: (370 - 437.5) * 720 / 405
    // is -120.
    return {(box.viewX - box.x) * perPixel, (box.viewY - box.y) * perPixel,
            (box.viewX + box.viewWidth - box.x) * perPixel, (box.viewY + box.viewHeight - box.y) * perPixel};
}

engine::Vec2 ToScreen(const Letterbox& box, engine::Vec2 p) {
    if (box.width <= 0 || box.height <= 0) return {kWidth / 2, kHeight / 2};
    engine::ScreenArea area = VisibleArea(box);
    float x = (p.x - box.x) * kWidth / box.width;
    float y = (p.y - box.y) * kHeight / box.height;
    return {std::clamp(x, area.left, area.right), std::clamp(y, area.top, area.bottom)};
}

} // namespace render
