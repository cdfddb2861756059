// The shapes the renderer hands the driver: primitives as indexed meshes, and the quad of an arc.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Geometry.h"
#include "platform/render/QuadList.h"

namespace {

using engine::kPi;

TEST(Geometry, IndexedPrimitivesDrawTheSameTrianglesFromFewerVertices) {
    const std::vector<render::MeshVertex> primitives[] = {render::UnitCube(), render::UnitCylinder(),
                                                          render::UnitSphere()};
    for (const auto& triangles : primitives) {
        render::IndexedMesh mesh = render::Indexed(triangles);
        ASSERT_EQ(mesh.indices.size(), triangles.size());
        for (size_t i = 0; i < triangles.size(); ++i)
            ASSERT_EQ(std::memcmp(&mesh.vertices[mesh.indices[i]], &triangles[i], sizeof triangles[i]), 0)
                << "triangle vertex " << i;
        EXPECT_LT(mesh.vertices.size(), triangles.size());
    }
    // A sphere of 10 rings and 16 segments: its grid of points, the seam and poles repeated at most.
    EXPECT_LE(render::Indexed(render::UnitSphere()).vertices.size(), size_t(11 * 17));
}

// Back faces are culled, so every triangle must wind counter-clockwise seen from outside, at every level
// of detail the drawer uses; the primitives are convex about the origin.
TEST(Geometry, EveryTriangleOfAPrimitiveWindsCounterClockwiseFromOutside) {
    const std::vector<render::MeshVertex> primitives[] = {render::UnitCube(), render::UnitCylinder(24),
                                                          render::UnitCylinder(8), render::UnitSphere(10, 16),
                                                          render::UnitSphere(5, 8)};
    for (const auto& triangles : primitives)
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            auto at = [&](size_t k) { return engine::Vec3{triangles[k].x, triangles[k].y, triangles[k].z}; };
            engine::Vec3 a = at(i), b = at(i + 1), c = at(i + 2);
            engine::Vec3 outwards = engine::Vec3::Cross(b - a, c - a);
            ASSERT_GT(engine::Vec3::Dot(outwards, a + b + c), 0) << "triangle " << i / 3;
        }
}

// An arc's quad holds every point of the band and, for a short arc, far less than the ring's square.
TEST(Geometry, AnArcsQuadHoldsTheWholeBandAndLittleElse) {
    struct Case {
        float angle, halfSpan;
    } cases[] = {{0, 0.3f},    {kPi / 2, 0.6f}, {kPi, 0.3f}, {-kPi / 2 + 0.1f, 0.4f},
                 {0.2f, 1.8f}, {3.0f, 0.5f}};
    const engine::Vec2 center{300, 500};
    const float outer = 200, thickness = 30;
    for (const Case& c : cases) {
        render::QuadList quads;
        quads.Ring(center, outer, thickness, {1, 1, 1, 1}, c.angle, c.halfSpan);
        const auto& v = quads.vertices();
        ASSERT_EQ(v.size(), 6u);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const render::UiVertex& corner : v) {
            x0 = std::min(x0, corner.x), x1 = std::max(x1, corner.x);
            y0 = std::min(y0, corner.y), y1 = std::max(y1, corner.y);
            // The shader measures from the ring's centre wherever the quad lies.
            EXPECT_NEAR(corner.localX, corner.x - center.x, 1e-3f);
            EXPECT_NEAR(corner.localY, corner.y - center.y, 1e-3f);
        }
        for (int step = 0; step <= 50; ++step)
            for (float r : {outer - thickness, outer}) {
                float a = c.angle - c.halfSpan + 2 * c.halfSpan * float(step) / 50;
                float x = center.x + std::sin(a) * r, y = center.y - std::cos(a) * r;
                EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1)
                    << "angle " << c.angle << " span " << c.halfSpan << ": (" << x << ", " << y
                    << ") left out";
            }
        if (c.halfSpan < 0.7f) {
            EXPECT_LT((x1 - x0) * (y1 - y0), 0.3f * (2 * outer) * (2 * outer)) << c.angle;
        }
    }
}

float RoundedBox(float x, float y, float hx, float hy, float radius) {
    float qx = std::abs(x) - (hx - radius), qy = std::abs(y) - (hy - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A rectangle comes as pieces that cover its quad once each; the plain ones (no shader: a software
// rasteriser runs it for every pixel) hold only pixels the shape covers fully, and only a square veil of one
// colour reaching past every edge of the screen loses its smoothed edge altogether.
TEST(Geometry, ARectangleIsShadedOnlyAlongItsEdge) {
    const engine::Color dim{0.05f, 0.05f, 0.12f, 0.55f}, dark{0, 0, 0, 0.55f}, face{0.3f, 0.8f, 0.35f, 1};
    struct Case {
        engine::Vec2 center, size;
        float radius, blur; // a blur draws the drop shadow
        engine::Color bottom;
        size_t pieces;
        bool plainInside;
    } cases[] = {
        {{360, 640}, {720, 1280}, 0, 0, dim, 1, true},      {{360, 640}, {800, 1400}, 0, 0, dim, 1, true},
        {{360, 640}, {718, 1280}, 0, 0, dim, 9, true},      {{361, 640}, {720, 1280}, 0, 0, dim, 9, true},
        {{360, 640}, {720, 1280}, 8, 0, dim, 11, true},     {{360, 640}, {720, 1280}, 0, 0, dark, 9, true},
        {{300, 500}, {360, 130}, 32.5f, 0, dark, 11, true}, {{300, 500}, {360, 130}, 32, 10, dim, 11, true},
        {{300, 500}, {130, 130}, 65, 0, dim, 1, false},     {{300, 500}, {40, 30}, 4, 0, dim, 1, false},
        {{300, 500}, {60, 60}, 22, 18, dim, 1, false},      {{300, 500}, {360, 130}, 32, 0, face, 11, true},
    };
    for (const Case& c : cases) {
        render::QuadList quads;
        if (c.blur > 0)
            quads.Shadow(c.center, c.size, dim, c.radius, c.blur);
        else
            quads.RoundedGradient(c.center, c.size, c.bottom.a >= 1 ? c.bottom : dim, c.bottom, c.radius);
        const auto& v = quads.vertices();
        ASSERT_EQ(v.size(), c.pieces * 6) << c.size.x << " x " << c.size.y << " radius " << c.radius;
        const float reach = c.blur > 0 ? c.blur + 1 : 1, fringe = c.blur > 0 ? c.blur : 1;
        const float hx = c.size.x / 2, hy = c.size.y / 2;
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const render::UiVertex& corner : v) {
            left = std::min(left, corner.x - c.center.x), right = std::max(right, corner.x - c.center.x);
            top = std::min(top, corner.y - c.center.y), bottom = std::max(bottom, corner.y - c.center.y);
        }
        // The veil is cut to the screen; anything else reaches past its edge to smooth it.
        if (c.pieces > 1 || !c.plainInside) {
            EXPECT_NEAR(left, -hx - reach, 1e-3f);
            EXPECT_NEAR(bottom, hy + reach, 1e-3f);
        }
        bool plainSeen = false;
        for (float y = top + 0.25f; y < bottom; y += 3.5f)
            for (float x = left + 0.25f; x < right; x += 3.5f) {
                int covering = 0;
                for (size_t q = 0; q < v.size(); q += 6) {
                    float x0 = std::min(v[q].x, v[q + 2].x) - c.center.x,
                          x1 = std::max(v[q].x, v[q + 2].x) - c.center.x;
                    float y0 = std::min(v[q].y, v[q + 2].y) - c.center.y,
                          y1 = std::max(v[q].y, v[q + 2].y) - c.center.y;
                    if (x < x0 || x >= x1 || y < y0 || y >= y1) continue;
                    ++covering;
                    if ((v[q].kind != 2 && v[q].kind != 9) || c.pieces == 1) continue;
                    // Blended only when some of it shows what lies under it.
                    bool opaque = std::all_of(&v[q], &v[q] + 6, [](const auto& p) { return p.a >= 1; });
                    EXPECT_EQ(v[q].kind == 2, opaque) << "(" << x << ", " << y << ")";
                    plainSeen = true;
                    EXPECT_LE(RoundedBox(x, y, hx, hy, c.radius), -fringe * 0.7f)
                        << "(" << x << ", " << y << ") is left plain in " << c.size.x << " x " << c.size.y;
                }
                ASSERT_EQ(covering, 1) << "(" << x << ", " << y << ") in " << c.size.x << " x " << c.size.y;
            }
        bool plain = c.pieces == 1 ? v[0].kind == 10 : plainSeen; // 10: a veil over the screen
        EXPECT_EQ(plain, c.plainInside) << c.size.x << " x " << c.size.y << " radius " << c.radius;
    }
}

struct Seen {
    float kind, r, g, b, a;
};

// The quads drawn over a point, in order, with their colour there.
std::vector<Seen> SeenAt(const std::vector<render::UiVertex>& v, float x, float y) {
    std::vector<Seen> seen;
    for (size_t q = 0; q + 6 <= v.size(); q += 6) {
        const render::UiVertex &a = v[q], &b = v[q + 1], &d = v[q + 5];
        if (x < a.x || x >= b.x || y < a.y || y >= d.y) continue;
        float tx = (x - a.x) / (b.x - a.x), ty = (y - a.y) / (d.y - a.y);
        auto at = [&](float render::UiVertex::*f) { return a.*f + (b.*f - a.*f) * tx + (d.*f - a.*f) * ty; };
        seen.push_back({a.kind, at(&render::UiVertex::r), at(&render::UiVertex::g), at(&render::UiVertex::b),
                        at(&render::UiVertex::a)});
    }
    return seen;
}

// What a later opaque inside hides is not drawn: a veil is cut around the face of a button drawn over it,
// every point shows the quads it showed, in their colours there, and nothing is cut under a translucent face.
TEST(Geometry, QuadsAreCutAroundWhatALaterOpaqueInsideHides) {
    const engine::Color top{0.05f, 0.05f, 0.12f, 0.55f}, bottom{0.1f, 0.3f, 0.5f, 0.25f};
    for (float faceAlpha : {1.0f, 0.9f}) {
        render::QuadList quads;
        quads.RoundedGradient({360, 640}, {720, 1280}, top, bottom, 0);
        quads.RoundedGradient({300, 1000}, {400, 120}, {0.3f, 0.8f, 0.35f, faceAlpha},
                              {0.2f, 0.6f, 0.3f, faceAlpha}, 30);
        quads.Rect({300, 1000}, {20, 20}, {1, 1, 1, 0.5f}, 4);
        const std::vector<render::UiVertex> whole = quads.vertices();
        quads.CutHidden();
        const std::vector<render::UiVertex>& cut = quads.vertices();
        if (faceAlpha < 1) {
            EXPECT_EQ(cut.size(), whole.size());
        }
        float blended = 0, blendedBefore = 0;
        for (float y = 0.25f; y < 1280; y += 3.5f)
            for (float x = 0.25f; x < 720; x += 3.5f) {
                std::vector<Seen> before = SeenAt(whole, x, y), after = SeenAt(cut, x, y);
                // All a point shows is what came after its last opaque plain quad.
                size_t shown = 0;
                for (size_t i = 0; i < before.size(); ++i)
                    if (before[i].kind == 2) shown = i;
                ASSERT_LE(after.size(), before.size()) << "(" << x << ", " << y << ")";
                ASSERT_GE(after.size(), before.size() - shown) << "(" << x << ", " << y << ")";
                for (size_t i = 0; i < after.size(); ++i) {
                    const Seen &a = after[after.size() - 1 - i], &b = before[before.size() - 1 - i];
                    ASSERT_EQ(a.kind, b.kind) << "(" << x << ", " << y << ")";
                    ASSERT_NEAR(a.r, b.r, 1e-4f) << "(" << x << ", " << y << ")";
                    ASSERT_NEAR(a.a, b.a, 1e-4f) << "(" << x << ", " << y << ")";
                }
                for (const Seen& s : before)
                    blendedBefore += s.kind == 9;
                for (const Seen& s : after)
                    blended += s.kind == 9;
            }
        // Under the opaque face the veil is gone: most of the face's inside.
        if (faceAlpha >= 1) {
            EXPECT_LT(blended, blendedBefore - 0.8f * (340 * 60) / (3.5f * 3.5f));
        }
    }
}

// Veils over the whole screen are folded into the colours drawn before them, a glyph's dark rim too, as
// blending them over the screen would have made those colours; what comes after a veil is left alone,
// and what they make of the sky and the scene comes back.
TEST(Geometry, VeilsAreFoldedIntoTheColoursUnderThemInTheirOrder) {
    using engine::Color;
    auto blend = [](Color under, Color veil) {
        return Color{under.r * (1 - veil.a) + veil.r * veil.a, under.g * (1 - veil.a) + veil.g * veil.a,
                     under.b * (1 - veil.a) + veil.b * veil.a, under.a};
    };
    const Color first{0.1f, 0.1f, 0.3f, 0.5f}, second{0.9f, 0.8f, 0.1f, 0.25f};
    const Color below{0.2f, 0.7f, 0.3f, 1}, between{1.0f, 0.4f, 0.2f, 0.6f}, above{0.5f, 0.5f, 0.9f, 1};
    render::QuadList quads;
    quads.Rect({100, 100}, {40, 40}, below);
    render::TextBlock glyph;
    glyph.fontSize = 36;
    glyph.quads.push_back({200, 200, 240, 240, 0.1f, 0.1f, 0.2f, 0.2f});
    quads.Text(glyph, below, 0.2f);
    quads.Rect({360, 640}, {720, 1280}, first);
    quads.Rect({300, 300}, {40, 40}, between);
    quads.Rect({360, 640}, {800, 1400}, second);
    quads.Rect({400, 400}, {40, 40}, above);
    const size_t before = quads.vertices().size();

    const render::Veil veil = quads.FoldVeils();
    const std::vector<render::UiVertex>& v = quads.vertices();
    ASSERT_EQ(v.size(), before - 12) << "both veils taken out";
    auto colorOf = [](const render::UiVertex& vertex) {
        return Color{vertex.r, vertex.g, vertex.b, vertex.a};
    };
    auto expectNear = [](Color got, Color want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
        EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
        EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
        EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
    };
    for (const render::UiVertex& vertex : v) {
        if (vertex.kind == 1) {
            expectNear(colorOf(vertex), blend(blend(below, first), second), "glyph");
            expectNear({vertex.localY, vertex.p0, vertex.p1, 1}, blend(blend({0, 0, 0, 1}, first), second),
                       "glyph rim");
        } else if (vertex.x < 150) {
            expectNear(colorOf(vertex), blend(blend(below, first), second), "under both");
        } else if (vertex.x < 350) {
            expectNear(colorOf(vertex), blend(between, second), "between");
        } else {
            expectNear(colorOf(vertex), above, "above");
        }
    }
    const Color sky{0.4f, 0.6f, 0.9f, 1};
    expectNear(veil.Over(sky), blend(blend(sky, first), second), "the sky and the scene");

    render::QuadList none;
    none.Rect({100, 100}, {40, 40}, below);
    EXPECT_EQ(none.FoldVeils().keep, 1) << "no veil, nothing to fold";
    expectNear(colorOf(none.vertices()[0]), below, "left alone");
}

} // namespace
