/*
 * Finds where a widget stands on the screen and tests points against its rectangle there.
 */
#include "platform/engine/Widget.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Transform.h"

namespace engine {

Vec2 Widget::ScreenCenter() const {
    if (!worldSpace) return center;
    Camera* cam = Camera::Main();
    if (!cam) return center;
    Vec3 p = cam->WorldToScreenPoint(transform()->position());
    return {p.x, p.y};
}

bool Widget::Contains(Vec2 p) const {
    Vec2 c = ScreenCenter();
    // Edges count as inside: with centre 360 and width 200, x from 260 to 460 hits.
    return std::fabs(p.x - c.x) <= size.x / 2 && std::fabs(p.y - c.y) <= size.y / 2;
}

} // namespace engine
