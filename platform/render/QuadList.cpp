#include "platform/render/QuadList.h"

#include <algorithm>
#include <cmath>

namespace render {

void QuadList::Rect(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius) {
    RectCorners(center, size, color, color, radius);
}

void QuadList::Gradient(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom) {
    size_t first = vertices_.size();
    RectCorners(center, size, top, bottom, 0);
    // Square corners need no distance to the edge: the shader only blends the colours.
    for (size_t i = first; i < vertices_.size(); ++i)
        vertices_[i].kind = 2;
}

void QuadList::RectCorners(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom,
                           float radius) {
    if (size.x <= 0 || size.y <= 0 || (top.a <= 0 && bottom.a <= 0)) return;
    float hx = size.x / 2, hy = size.y / 2;
    // One pixel of margin so the rounded edge is smoothed inside the quad.
    ShapeQuad(center, {hx, hy}, 1, top, bottom, Shape::Rect, std::clamp(radius, 0.0f, std::min(hx, hy)), 0,
              0);
}

void QuadList::RoundedGradient(engine::Vec2 center, engine::Vec2 size, engine::Color top,
                               engine::Color bottom, float radius) {
    RectCorners(center, size, top, bottom, radius);
}

void QuadList::ShapeQuad(engine::Vec2 center, engine::Vec2 half, float margin, engine::Color top,
                         engine::Color bottom, Shape shape, float radius, float p0, float p1) {
    if (half.x <= 0 || half.y <= 0 || (top.a <= 0 && bottom.a <= 0)) return;
    float mx = half.x + margin, my = half.y + margin;
    auto corner = [&](float sx, float sy) {
        engine::Color c = sy < 0 ? top : bottom;
        return UiVertex{center.x + sx * mx,
                        center.y + sy * my,
                        0,
                        0,
                        c.r,
                        c.g,
                        c.b,
                        c.a,
                        sx * mx,
                        sy * my,
                        half.x,
                        half.y,
                        radius,
                        float(shape),
                        p0,
                        p1};
    };
    UiVertex a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void QuadList::Shadow(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius, float blur) {
    engine::Vec2 half = size * 0.5f;
    ShapeQuad(center, half, blur + 1, color, color, Shape::SoftRect, std::min({radius, half.x, half.y}), blur,
              0);
}

void QuadList::Triangle(engine::Vec2 center, engine::Vec2 size, engine::Color color) {
    ShapeQuad(center, size * 0.5f, 1, color, color, Shape::Triangle, 0, 0, 0);
}

void QuadList::Ring(engine::Vec2 center, float outerRadius, float thickness, engine::Color color, float angle,
                    float halfSpan) {
    ShapeQuad(center, {outerRadius, outerRadius}, 1, color, color, Shape::Ring, thickness, angle, halfSpan);
}

void QuadList::Gear(engine::Vec2 center, float radius, engine::Color color) {
    ShapeQuad(center, {radius, radius}, 1, color, color, Shape::Gear, 0, 0, 0);
}

void QuadList::Star(engine::Vec2 center, float radius, engine::Color color) {
    ShapeQuad(center, {radius, radius}, 1, color, color, Shape::Star, 0, 0, 0);
}

void QuadList::Bar(engine::Vec2 from, float length, float thickness, float angle, engine::Color color) {
    // The quad is centred on the bar's middle; the shader measures from there.
    engine::Vec2 dir{std::sin(angle), -std::cos(angle)};
    engine::Vec2 middle = from + dir * (length / 2);
    float reach = length / 2 + thickness;
    ShapeQuad(middle, {reach, reach}, 1, color, color, Shape::Bar, thickness / 2, angle, length / 2);
}

void QuadList::Text(const TextBlock& block, engine::Color color, float outline, engine::Vec2 offset) {
    if (color.a <= 0) return;
    for (const GlyphQuad& q : block.quads) {
        auto vertex = [&](float x, float y, float u, float v) {
            return UiVertex{x + offset.x,
                            y + offset.y,
                            u,
                            v,
                            color.r,
                            color.g,
                            color.b,
                            color.a,
                            outline,
                            0,
                            0,
                            0,
                            0,
                            1,
                            0,
                            0};
        };
        UiVertex a = vertex(q.x0, q.y0, q.u0, q.v0), b = vertex(q.x1, q.y0, q.u1, q.v0);
        UiVertex c = vertex(q.x1, q.y1, q.u1, q.v1), d = vertex(q.x0, q.y1, q.u0, q.v1);
        vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    }
}

} // namespace render
