/*
 * Places a widget on the screen and tests presses against it: the press test uses the screen
 * centre, which for a screen widget includes the shift of the edge it is held to.
 */
#include "platform/engine/Widget.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {

namespace {

// The widget's own edge wins, then that of the nearest ancestor that has one.
Widget::Edge EdgeOf(const Widget& widget) {
    if (widget.edge != Widget::Edge::kNone) return widget.edge;
    for (Transform* t = widget.transform()->parent(); t; t = t->parent())
        if (auto* holder = t->gameObject()->GetComponent<Widget>();
            holder && holder->edge != Widget::Edge::kNone)
            return holder->edge;
    return Widget::Edge::kNone;
}

} // namespace

Vec2 Widget::EdgeShift() const {
    Edge held = EdgeOf(*this);
    if (worldSpace || held == Edge::kNone) return {};
    ScreenArea area = Camera::visibleArea();
    if (held == Edge::kTop) return {0, area.top + area.safeTop};
    // With a visible bottom of 1380, a safe inset of 20 and a height of 1280, the shift is 80
    // pixels down.
    return {0, area.bottom - area.safeBottom - float(Camera::screenHeight())};
}

bool Widget::CoversScreen() const {
    return !worldSpace && center.x - size.x / 2 <= 0 && center.y - size.y / 2 <= 0 &&
           center.x + size.x / 2 >= float(Camera::screenWidth()) &&
           center.y + size.y / 2 >= float(Camera::screenHeight());
}

Vec2 Widget::ScreenCenter() const {
    if (!worldSpace) return center + EdgeShift();
    Camera* cam = Camera::Main();
    if (!cam) return center;
    Vec3 p = cam->WorldToScreenPoint(transform()->position());
    return {p.x, p.y};
}

bool Widget::Contains(Vec2 p) const {
    // Takes points outside the rectangle too, such as those a taller window shows beyond the
    // design screen.
    if (CoversScreen()) return true;
    Vec2 c = ScreenCenter();
    return std::fabs(p.x - c.x) <= size.x / 2 && std::fabs(p.y - c.y) <= size.y / 2;
}

} // namespace engine
