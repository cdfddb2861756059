// Triangles of the three unit primitives, centred on the origin and spanning -0.5 to 0.5 on each axis,
// wound counter-clockwise seen from outside.
#pragma once

#include <cstdint>
#include <vector>

namespace render {

struct MeshVertex {
    float x, y, z;
    float nx, ny, nz;
};

std::vector<MeshVertex> UnitCube();
// Axis along y.
std::vector<MeshVertex> UnitCylinder(int segments = 24);
std::vector<MeshVertex> UnitSphere(int rings = 10, int segments = 16);

// The same triangles as indices into their distinct vertices (alike in every bit), in the same order: a
// vertex shared by several triangles is shaded once, not once per triangle.
struct IndexedMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};
IndexedMesh Indexed(const std::vector<MeshVertex>& triangles);

// Triangles of `count` indices of the bound element buffer (16-bit), from index `first` on.
void DrawRange(int first, int count);

} // namespace render
