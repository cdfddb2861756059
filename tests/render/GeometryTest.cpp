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

// Only a square veil of one colour reaching past every edge of the screen loses its smoothed edge.
TEST(Geometry, AVeilOverTheWholeScreenIsDrawnAsAPlainColour) {
    const engine::Color dim{0.05f, 0.05f, 0.12f, 0.55f};
    struct Case {
        engine::Vec2 center, size;
        float radius;
        engine::Color bottom;
        bool plain;
    } cases[] = {
        {{360, 640}, {720, 1280}, 0, dim, true},  {{360, 640}, {800, 1400}, 0, dim, true},
        {{360, 640}, {718, 1280}, 0, dim, false}, {{361, 640}, {720, 1280}, 0, dim, false},
        {{360, 640}, {720, 1280}, 8, dim, false}, {{360, 640}, {720, 1280}, 0, {0, 0, 0, 0.55f}, false},
    };
    for (const Case& c : cases) {
        render::QuadList quads;
        quads.RoundedGradient(c.center, c.size, dim, c.bottom, c.radius);
        ASSERT_EQ(quads.vertices().size(), 6u);
        EXPECT_EQ(quads.vertices()[0].kind == 9, c.plain) << c.center.x << " " << c.size.x << " " << c.radius;
    }
}

} // namespace
