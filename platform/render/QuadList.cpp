#include "platform/render/QuadList.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::kPi;

namespace {

constexpr float kScreenWidth = 720, kScreenHeight = 1280;

} // namespace

void QuadList::Rect(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius) {
    RectCorners(center, size, color, color, radius);
}

void QuadList::Gradient(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom) {
    size_t first = vertices_.size();
    RectCorners(center, size, top, bottom, 0);
    // Square corners need no distance to the edge: the shader only passes the colours on.
    for (size_t i = first; i < vertices_.size(); ++i) {
        vertices_[i].kind = 2;
        vertices_[i].a = 1;
    }
}

void QuadList::RectCorners(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom,
                           float radius) {
    if (size.x <= 0 || size.y <= 0 || (top.a <= 0 && bottom.a <= 0)) return;
    float hx = size.x / 2, hy = size.y / 2;
    // A square veil over the whole screen (a panel's backdrop) has no edge on screen to smooth: every
    // pixel is covered, so it is drawn as a plain colour.
    const bool flat =
        radius <= 0 && top.r == bottom.r && top.g == bottom.g && top.b == bottom.b && top.a == bottom.a;
    if (flat && center.x - hx <= 0 && center.x + hx >= kScreenWidth && center.y - hy <= 0 &&
        center.y + hy >= kScreenHeight) {
        size_t first = vertices_.size();
        ShapeQuad({kScreenWidth / 2, kScreenHeight / 2}, {kScreenWidth / 2, kScreenHeight / 2}, 0, top, top,
                  Shape::Rect, 0, 0, 0);
        for (size_t i = first; i < vertices_.size(); ++i)
            vertices_[i].kind = 9;
        return;
    }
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
    engine::Vec2 reach{half.x + margin, half.y + margin};
    ShapeBox(center, {-reach.x, -reach.y}, reach, half, top, bottom, shape, radius, p0, p1);
}

void QuadList::ShapeBox(engine::Vec2 center, engine::Vec2 from, engine::Vec2 to, engine::Vec2 half,
                        engine::Color top, engine::Color bottom, Shape shape, float radius, float p0,
                        float p1) {
    if (half.x <= 0 || half.y <= 0 || (top.a <= 0 && bottom.a <= 0)) return;
    auto corner = [&](float x, float y, engine::Color c) {
        return UiVertex{center.x + x, center.y + y, 0,  0, c.r, c.g, c.b, c.a, x, y, half.x, half.y,
                        radius,       float(shape), p0, p1};
    };
    UiVertex a = corner(from.x, from.y, top), b = corner(to.x, from.y, top);
    UiVertex c = corner(to.x, to.y, bottom), d = corner(from.x, to.y, bottom);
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
    if (halfSpan >= kPi - 1e-4f) {
        ShapeQuad(center, {outerRadius, outerRadius}, 1, color, color, Shape::Ring, thickness, angle,
                  halfSpan);
        return;
    }
    // Only the box around the arc: a band of a large ring covers a small part of the ring's square.
    engine::Vec2 from{1e9f, 1e9f}, to{-1e9f, -1e9f};
    auto include = [&](float a, float r) {
        engine::Vec2 p{std::sin(a) * r, -std::cos(a) * r};
        from = {std::min(from.x, p.x), std::min(from.y, p.y)};
        to = {std::max(to.x, p.x), std::max(to.y, p.y)};
    };
    float inner = std::max(0.0f, outerRadius - thickness);
    for (float end : {angle - halfSpan, angle + halfSpan}) {
        include(end, outerRadius);
        include(end, inner);
    }
    // The ring's widest points (straight up, right, down, left) where the arc passes them.
    for (int quarter = -8; quarter <= 8; ++quarter) {
        float a = quarter * kPi / 2;
        if (a > angle - halfSpan && a < angle + halfSpan) include(a, outerRadius);
    }
    engine::Vec2 margin{1, 1};
    ShapeBox(center, from - margin, to + margin, {outerRadius, outerRadius}, color, color, Shape::Ring,
             thickness, angle, halfSpan);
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
