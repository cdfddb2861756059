#include "platform/render/SphereShadows.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

using engine::Mat4;
using engine::Vec3;

Vec3 Column(const Mat4& m, int column) {
    return {m.m[column * 4], m.m[column * 4 + 1], m.m[column * 4 + 2]};
}

Vec3 Apply(const Mat4& m, Vec3 p) {
    engine::Vec4 q = m * engine::Vec4{p.x, p.y, p.z, 1};
    return {q.x, q.y, q.z};
}

} // namespace

SphereShadows::SphereShadows(Vec3 light) {
    along_ = light.Normalized();
    Vec3 up = std::fabs(along_.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    across_ = Vec3::Cross(up, along_).Normalized();
    up_ = Vec3::Cross(along_, across_);
}

void SphereShadows::Clear() {
    spheres_.clear();
    sorted_ = true;
}

void SphereShadows::AddCaster(engine::Primitive primitive, const Mat4& model) {
    // A sphere whose shadow is as large as the part's as the light sees it: a plate lying flat shades
    // as much as a ball, an arm hanging down little. Exact for an ellipsoid; boxes and cylinders throw
    // somewhat more than the ellipsoid inside them.
    static constexpr float kFuller[3] = {1.3f, 1.15f, 1.0f}; // cube, cylinder, sphere
    float half[3], facing[3];
    for (int axis = 0; axis < 3; ++axis) {
        Vec3 column = Column(model, axis);
        half[axis] = 0.5f * column.Length();
        facing[axis] = half[axis] > 0 ? Vec3::Dot(column, along_) / (2 * half[axis]) : 0;
    }
    // The area of an ellipsoid's outline seen along a unit direction, over pi.
    float x = half[1] * half[2] * facing[0], y = half[0] * half[2] * facing[1],
          z = half[0] * half[1] * facing[2];
    Sphere s;
    s.centre = Apply(model, Vec3::Zero());
    s.radius = kFuller[int(primitive)] * std::sqrt(std::sqrt(x * x + y * y + z * z));
    s.across = Vec3::Dot(s.centre, across_);
    s.up = Vec3::Dot(s.centre, up_);
    s.along = Vec3::Dot(s.centre, along_);
    spheres_.push_back(s);
    sorted_ = false;
}

int SphereShadows::For(const Mat4& model, const float (&min)[3], const float (&max)[3],
                       float (&out)[kMaxPerPart * 4]) {
    if (spheres_.empty()) return 0;
    if (!sorted_) {
        std::stable_sort(spheres_.begin(), spheres_.end(),
                         [](const Sphere& a, const Sphere& b) { return a.radius > b.radius; });
        sorted_ = true;
    }
    // The receiver's box in the light's frame.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 p = Apply(model, {corner & 1 ? max[0] : min[0], corner & 2 ? max[1] : min[1],
                               corner & 4 ? max[2] : min[2]});
        const float frame[3] = {Vec3::Dot(p, across_), Vec3::Dot(p, up_), Vec3::Dot(p, along_)};
        for (int axis = 0; axis < 3; ++axis) {
            lo[axis] = std::min(lo[axis], frame[axis]);
            hi[axis] = std::max(hi[axis], frame[axis]);
        }
    }
    int count = 0;
    for (const Sphere& s : spheres_) {
        // How far beyond the sphere, along the light, the receiver reaches; a receiver wholly nearer
        // the light than the sphere is not shaded by it.
        float reach = hi[2] - s.along;
        if (reach < -s.radius) continue;
        float extent = s.radius * (1 + kSoftPerRadius) + kSoftPerDistance * std::max(reach, 0.0f);
        if (s.across + extent < lo[0] || s.across - extent > hi[0]) continue;
        if (s.up + extent < lo[1] || s.up - extent > hi[1]) continue;
        float* o = &out[count * 4];
        o[0] = s.centre.x;
        o[1] = s.centre.y;
        o[2] = s.centre.z;
        o[3] = s.radius;
        if (++count == kMaxPerPart) break;
    }
    return count;
}

} // namespace render
