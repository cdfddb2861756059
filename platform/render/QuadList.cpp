#include "platform/render/QuadList.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::kPi;

namespace {

constexpr float kScreenWidth = 720, kScreenHeight = 1280;
// A rectangle whose plain inside is smaller than this is drawn whole: its pieces would cost the driver
// more to set up than the shader costs over the inside (under llvmpipe 3000 to 5000 pixels came out
// best, 500 and 10000 dearer). Cutting around a hidden part follows the same measure.
constexpr float kLeastPlainArea = 5000;
constexpr float kVeilKind = 10;
constexpr float kGlyphKind = 1;

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void FoldVertex(const Veil& veil, UiVertex& v) {
    engine::Color c = veil.Over({v.r, v.g, v.b, v.a});
    v.r = c.r, v.g = c.g, v.b = c.b;
    if (v.kind != kGlyphKind) return;
    engine::Color rim = veil.Over({v.localY, v.p0, v.p1, 1});
    v.localY = rim.r, v.p0 = rim.g, v.p1 = rim.b;
}

} // namespace

void QuadList::Rect(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius) {
    RectCorners(center, size, color, color, radius);
}

void QuadList::Gradient(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom) {
    if (size.x <= 0 || size.y <= 0) return;
    size_t first = vertices_.size();
    // Square corners need no distance to the edge: the shader only passes the colours on.
    engine::Vec2 half = size * 0.5f;
    ShapeBox(center, {-half.x, -half.y}, half, half, top, bottom, Shape::Rect, 0, 0, 0);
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
        ShapeQuad({(area_.left + area_.right) / 2, (area_.top + area_.bottom) / 2},
                  {area_.width() / 2, area_.height() / 2}, 0, top, top, Shape::Rect, 0, 0, 0);
        for (size_t i = first; i < vertices_.size(); ++i)
            vertices_[i].kind = kVeilKind;
        return;
    }
    // One pixel of margin so the rounded edge is smoothed inside the quad.
    ShapeRect(center, {hx, hy}, 1, 1, top, bottom, Shape::Rect, std::clamp(radius, 0.0f, std::min(hx, hy)),
              0);
}

void QuadList::ShapeRect(engine::Vec2 center, engine::Vec2 half, float margin, float fringe,
                         engine::Color top, engine::Color bottom, Shape shape, float radius, float blur) {
    const engine::Vec2 reach{half.x + margin, half.y + margin};
    // Inside `corner` of the centre the corners' rounding is left behind, inside `edge` the smoothing.
    const float inset = std::max(radius, fringe);
    const engine::Vec2 corner{half.x - inset, half.y - inset}, edge{half.x - fringe, half.y - fringe};
    if (corner.x <= 0 || corner.y <= 0 || 4 * corner.x * corner.y < kLeastPlainArea) {
        ShapeBox(center, {-reach.x, -reach.y}, reach, half, top, bottom, shape, radius, blur, 0);
        return;
    }
    // The gradient runs over the whole quad, whatever piece of it a quad covers.
    auto at = [&](float y) { return Mix(top, bottom, (y + reach.y) / (2 * reach.y)); };
    auto shaded = [&](engine::Vec2 from, engine::Vec2 to) {
        ShapeBox(center, from, to, half, at(from.y), at(to.y), shape, radius, blur, 0);
    };
    // An opaque inside is not blended: the driver then need not read what lies under it.
    auto plain = [&](engine::Vec2 from, engine::Vec2 to) {
        size_t first = vertices_.size();
        engine::Color a = at(from.y), b = at(to.y);
        ShapeBox(center, from, to, half, a, b, shape, radius, blur, 0);
        for (size_t i = first; i < vertices_.size(); ++i)
            vertices_[i].kind = a.a >= 1 && b.a >= 1 ? 2 : 9;
    };
    for (float sy : {-1.0f, 1.0f})
        for (float sx : {-1.0f, 1.0f})
            shaded({sx * reach.x, sy * reach.y}, {sx * corner.x, sy * corner.y});
    for (float s : {-1.0f, 1.0f}) {
        shaded({-corner.x, s * reach.y}, {corner.x, s * edge.y});
        shaded({s * reach.x, -corner.y}, {s * edge.x, corner.y});
    }
    plain({-corner.x, -edge.y}, {corner.x, edge.y});
    for (float s : {-1.0f, 1.0f})
        if (edge.x > corner.x) plain({s * edge.x, -corner.y}, {s * corner.x, corner.y});
}

void QuadList::RoundedGradient(engine::Vec2 center, engine::Vec2 size, engine::Color top,
                               engine::Color bottom, float radius) {
    RectCorners(center, size, top, bottom, radius);
}

namespace {

struct Area {
    float x0, y0, x1, y1;
    float Size() const { return (x1 - x0) * (y1 - y0); }
    Area Meet(const Area& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Every attribute of a quad is affine across it, so a piece takes them from its corners.
UiVertex PieceCorner(const UiVertex* quad, float x, float y) {
    const UiVertex &a = quad[0], &b = quad[1], &d = quad[5];
    float tx = (x - a.x) / (b.x - a.x), ty = (y - a.y) / (d.y - a.y);
    auto at = [&](float UiVertex::*field) {
        return a.*field + (b.*field - a.*field) * tx + (d.*field - a.*field) * ty;
    };
    UiVertex v = a;
    for (float UiVertex::*field : {&UiVertex::u, &UiVertex::v, &UiVertex::r, &UiVertex::g, &UiVertex::b,
                                   &UiVertex::a, &UiVertex::localX, &UiVertex::localY})
        v.*field = at(field);
    // Exactly where the cover's edge is, so the two share their pixels out without a seam.
    v.x = x, v.y = y;
    return v;
}

void AddPiece(std::vector<UiVertex>& out, const UiVertex* quad, const Area& piece) {
    UiVertex a = PieceCorner(quad, piece.x0, piece.y0), b = PieceCorner(quad, piece.x1, piece.y0);
    UiVertex c = PieceCorner(quad, piece.x1, piece.y1), d = PieceCorner(quad, piece.x0, piece.y1);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Pieces of `area` around `hole`, which lies across it.
void CutAround(const Area& area, const Area& hole, std::vector<Area>& pieces) {
    const Area middle = area.Meet(hole);
    for (Area piece :
         {Area{area.x0, area.y0, area.x1, middle.y0}, Area{area.x0, middle.y1, area.x1, area.y1},
          Area{area.x0, middle.y0, middle.x0, middle.y1}, Area{middle.x1, middle.y0, area.x1, middle.y1}})
        if (!piece.Empty()) pieces.push_back(piece);
}

} // namespace

void QuadList::CutHidden(const QuadList* over) {
    const size_t count = vertices_.size() / 6;
    std::vector<Area> covers; // opaque plain quads drawn later than the one at hand
    for (size_t q = 0; over && q * 6 < over->vertices_.size(); ++q) {
        const UiVertex* quad = &over->vertices_[q * 6];
        const Area box{quad[0].x, quad[0].y, quad[2].x, quad[2].y};
        if (quad[0].kind == 2 && box.Size() >= kLeastPlainArea) covers.push_back(box);
    }
    std::vector<std::vector<UiVertex>> cut(count);
    std::vector<bool> changed(count, false);
    for (size_t q = count; q-- > 0;) {
        const UiVertex* quad = &vertices_[q * 6];
        const Area box{quad[0].x, quad[0].y, quad[2].x, quad[2].y};
        std::vector<Area> pieces{box};
        for (const Area& cover : covers) {
            std::vector<Area> next;
            for (const Area& piece : pieces) {
                if (piece.Meet(cover).Empty() || piece.Meet(cover).Size() < kLeastPlainArea) {
                    next.push_back(piece);
                    continue;
                }
                CutAround(piece, cover, next);
            }
            pieces = std::move(next);
        }
        if (pieces.size() != 1 || pieces[0].Size() != box.Size()) {
            changed[q] = true;
            for (const Area& piece : pieces)
                AddPiece(cut[q], quad, piece);
        }
        if (quad[0].kind == 2 && box.Size() >= kLeastPlainArea) covers.push_back(box);
    }
    std::vector<UiVertex> result;
    result.reserve(vertices_.size());
    for (size_t q = 0; q < count; ++q) {
        if (changed[q])
            result.insert(result.end(), cut[q].begin(), cut[q].end());
        else
            result.insert(result.end(), vertices_.begin() + std::ptrdiff_t(q * 6),
                          vertices_.begin() + std::ptrdiff_t(q * 6 + 6));
    }
    vertices_ = std::move(result);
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
    // Pieces of one shape may come with their corners in any order.
    engine::Vec2 low{std::min(from.x, to.x), std::min(from.y, to.y)};
    engine::Vec2 high{std::max(from.x, to.x), std::max(from.y, to.y)};
    if (from.y > to.y) std::swap(top, bottom);
    UiVertex a = corner(low.x, low.y, top), b = corner(high.x, low.y, top);
    UiVertex c = corner(high.x, high.y, bottom), d = corner(low.x, high.y, bottom);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void QuadList::Shadow(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius, float blur) {
    engine::Vec2 half = size * 0.5f;
    // Full strength where the blur is left behind.
    ShapeRect(center, half, blur + 1, std::max(blur, 1.0f), color, color, Shape::SoftRect,
              std::min({radius, half.x, half.y}), blur);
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

Veil QuadList::FoldVeils() {
    Veil total;
    size_t kept = 0;
    for (size_t read = 0; read + 6 <= vertices_.size(); read += 6) {
        const UiVertex& corner = vertices_[read];
        if (corner.kind == kVeilKind) {
            Veil one;
            one.Then({corner.r, corner.g, corner.b, corner.a});
            for (size_t i = 0; i < kept; ++i)
                FoldVertex(one, vertices_[i]);
            total.Then({corner.r, corner.g, corner.b, corner.a});
            continue;
        }
        if (kept != read)
            std::copy_n(vertices_.begin() + std::ptrdiff_t(read), 6,
                        vertices_.begin() + std::ptrdiff_t(kept));
        kept += 6;
    }
    vertices_.resize(kept);
    return total;
}

void QuadList::Fold(const Veil& veil) {
    for (UiVertex& v : vertices_)
        FoldVertex(veil, v);
}

void QuadList::Text(const TextBlock& block, engine::Color color, float outline, engine::Vec2 offset) {
    if (color.a <= 0 || block.fontSize <= 0) return;
    // Each glyph's quad is cut to where its letter and rim can show: the field's padding beyond the rim,
    // less a texel for the filtering and a pixel and a half for the smoothing, is never drawn.
    const float pixelsPerTexel = block.fontSize / GlyphAtlas::kBasePixels;
    const float rim = outline / 0.5f * float(GlyphAtlas::kPadding);
    const float unused = std::max(0.0f, float(GlyphAtlas::kPadding) - rim - 2 - 2 / pixelsPerTexel);
    for (const GlyphQuad& glyph : block.quads) {
        GlyphQuad q = glyph;
        float texels = std::min(q.u1 - q.u0, q.v1 - q.v0) * float(GlyphAtlas::kSize);
        float inset = std::min(unused, texels / 2);
        float uvInset = inset / float(GlyphAtlas::kSize), screenInset = inset * pixelsPerTexel;
        q.x0 += screenInset, q.y0 += screenInset, q.x1 -= screenInset, q.y1 -= screenInset;
        q.u0 += uvInset, q.v0 += uvInset, q.u1 -= uvInset, q.v1 -= uvInset;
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
