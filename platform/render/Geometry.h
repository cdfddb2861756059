// Triangles of the three unit primitives, centred on the origin and spanning -0.5 to 0.5 on each axis.
#pragma once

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

} // namespace render
