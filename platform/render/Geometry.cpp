/*
 * Builds cube, cylinder and sphere as plain lists of triangles, three vertices each, with every
 * triangle passing through one helper that settles its winding. Indexed turns such a list into
 * distinct vertices plus 16-bit indices without changing the triangle order, so a range of the
 * list is the same range of indices. DrawRange draws such a range from the buffers bound at the
 * time.
 */
#include "platform/render/Geometry.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "platform/engine/Math.h"
#include "platform/render/Gl.h"

namespace render {
namespace {

using engine::Vec3;

// Wound counter-clockwise seen from the side the normals face, so back faces can be culled.
void Triangle(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc) {
    // The cross product points to the side from which a, b, c run counter-clockwise. If that is
    // against the summed normals, two corners change places, and their normals must go with them.
    // Callers may therefore pass corners in either order.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), na + nb + nc) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    out.push_back({a.x, a.y, a.z, na.x, na.y, na.z});
    out.push_back({b.x, b.y, b.z, nb.x, nb.y, nb.z});
    out.push_back({c.x, c.y, c.z, nc.x, nc.y, nc.z});
}

void FlatQuad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    Triangle(out, a, b, c, n, n, n);
    Triangle(out, a, c, d, n, n, n);
}

} // namespace

std::vector<MeshVertex> UnitCube() {
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The face's normal along `axis`, spanned by the other two axes.
            auto at = [&](float u, float v) {
                float p[3];
                p[axis] = sign * h;
                // The modulo wraps to the remaining axes: for axis 2 (z), u runs along x and v
                // along y.
                p[(axis + 1) % 3] = u;
                p[(axis + 2) % 3] = v;
                return Vec3{p[0], p[1], p[2]};
            };
            float n[3] = {0, 0, 0};
            n[axis] = sign;
            // These corners run counter-clockwise around the positive axis, so on the three
            // negative faces Triangle swaps them.
            FlatQuad(out, at(-h, -h), at(h, -h), at(h, h), at(-h, h), {n[0], n[1], n[2]});
        }
    return out;
}

std::vector<MeshVertex> UnitCylinder(int segments) {
    std::vector<MeshVertex> out;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        // The last segment ends at a computed full turn rather than reusing angle 0, so the
        // vertices at the seam need not match bit for bit and Indexed may keep both.
        float a0 = 2 * engine::kPi * i / segments, a1 = 2 * engine::kPi * (i + 1) / segments;
        Vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        Vec3 b0 = n0 * r + Vec3{0, -h, 0}, b1 = n1 * r + Vec3{0, -h, 0};
        Vec3 t0 = n0 * r + Vec3{0, h, 0}, t1 = n1 * r + Vec3{0, h, 0};
        Triangle(out, b0, b1, t1, n0, n1, n1);
        Triangle(out, b0, t1, t0, n0, n1, n0);
        Vec3 up = Vec3::Up(), down = -Vec3::Up();
        // The caps repeat the rim points with a vertical normal instead of the radial one, which
        // keeps the edge sharp; each cap is a fan around its centre.
        Triangle(out, {0, h, 0}, t1, t0, up, up, up);
        Triangle(out, {0, -h, 0}, b0, b1, down, down, down);
    }
    return out;
}

std::vector<MeshVertex> UnitSphere(int rings, int segments) {
    std::vector<MeshVertex> out;
    auto point = [&](int ring, int segment) {
        // Theta runs from 0 at the top pole to pi at the bottom one. The point has length 1, so it
        // serves as the normal as it is and, halved, as the position.
        float theta = engine::kPi * ring / rings;
        float phi = 2 * engine::kPi * segment / segments;
        return Vec3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int segment = 0; segment < segments; ++segment) {
            Vec3 a = point(ring, segment), b = point(ring, segment + 1);
            Vec3 c = point(ring + 1, segment + 1), d = point(ring + 1, segment);
            // On the first ring a and b both lie on the top pole, and on the last ring c and d
            // meet at the bottom one, so the triangle that would have no area is left out. With 10
            // rings and 16 segments that leaves 320 - 32 = 288 triangles.
            if (ring > 0) Triangle(out, a * 0.5f, b * 0.5f, c * 0.5f, a, b, c);
            if (ring < rings - 1) Triangle(out, a * 0.5f, c * 0.5f, d * 0.5f, a, c, d);
        }
    return out;
}

IndexedMesh Indexed(const std::vector<MeshVertex>& triangles) {
    IndexedMesh mesh;
    // Keyed by the bits of the six floats, not their values: 0.0 and -0.0 count as different, and
    // the keys have a strict order whatever the floats hold.
    std::map<std::array<uint32_t, 6>, uint16_t> seen;
    for (const MeshVertex& v : triangles) {
        std::array<uint32_t, 6> bits;
        std::memcpy(bits.data(), &v, sizeof bits);
        // The size before the push is the index the new vertex will get; for a vertex already
        // seen, try_emplace leaves the old index in place. Indices are 16-bit, so a mesh may have
        // at most 65536 distinct vertices. A cube's 36 vertices become 24, because a corner is
        // shared within a face but not between faces, whose normals differ.
        auto [at, added] = seen.try_emplace(bits, uint16_t(mesh.vertices.size()));
        if (added) mesh.vertices.push_back(v);
        mesh.indices.push_back(at->second);
    }
    return mesh;
}

void DrawRange(int first, int count) {
    // With an element buffer bound, the pointer argument is a byte offset into it: first = 36
    // becomes 72.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(size_t(first) * sizeof(uint16_t)));
}

} // namespace render
