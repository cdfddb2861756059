/*
 * Carries the ray into the box's own frame, clips it there against the three pairs of faces, and
 * turns the normal of the face it entered through back into the world.
 */
#include "platform/engine/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

float Get(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vec3 AxisVector(int axis, float sign) {
    Vec3 v;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = sign;
    return v;
}

} // namespace

Vec3 BoxCollider::worldCenter() const {
    return transform()->TransformPoint(center);
}

std::optional<BoxCollider::Entry> BoxCollider::Intersect(const Ray& ray) const {
    // With a unit direction the distances found below are in world units, since toBox only
    // rotates.
    Vec3 direction = ray.direction.Normalized();
    if (direction == Vec3{}) return std::nullopt;
    Transform* t = transform();
    Quat rotation = t->rotation();
    Quat toBox = rotation.Inverse();
    Vec3 scaled = Vec3::Scale(size, t->lossyScale());
    // A negative scale would otherwise give negative half sizes and swap the faces.
    Vec3 half{std::fabs(scaled.x) / 2, std::fabs(scaled.y) / 2, std::fabs(scaled.z) / 2};
    // Slab test in the box's own frame, where the box is axis aligned around the origin.
    Vec3 o = toBox * (ray.origin - worldCenter());
    Vec3 d = toBox * direction;
    float entry = -Physics::kInfinity;
    float leave = Physics::kInfinity;
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float oa = Get(o, axis);
        float da = Get(d, axis);
        float h = Get(half, axis);
        // The ray runs parallel to these faces: it misses if it lies outside them, else this axis
        // sets no limit.
        if (std::fabs(da) < 1e-9f) {
            if (std::fabs(oa) > h) return std::nullopt;
            continue;
        }
        float t1 = (-h - oa) / da;
        float t2 = (h - oa) / da;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside once it has passed the last near face. Spans of 2 to 4 and 3 to 6 give
        // entry 3 and leave 4; a third of 5 to 6 makes entry 5, a miss.
        if (t1 > entry) {
            entry = t1;
            entryAxis = axis;
        }
        leave = std::min(leave, t2);
        if (entry > leave) return std::nullopt;
    }
    if (entry < 0 || entryAxis < 0) return std::nullopt;
    // The normal faces against the ray: moving towards +x, it enters through the -x face.
    Vec3 normal = rotation * AxisVector(entryAxis, Get(d, entryAxis) > 0 ? -1.0f : 1.0f);
    return Entry{entry, normal};
}

} // namespace engine
