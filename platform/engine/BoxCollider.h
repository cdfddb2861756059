// An oriented box in the world, placed by its transform (position, rotation and lossy scale).
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

struct Ray;

class BoxCollider final : public Component {
  public:
    Vec3 center;             // in the object's local space
    Vec3 size = Vec3::One(); // local size
    bool isTrigger = false;  // casts hit triggers too; kept for the scene data

    Vec3 worldCenter() const;

    struct Entry {
        float distance;
        Vec3 normal;
    };
    // Where the ray (of any non-zero direction) enters the box; nothing when it starts inside or misses.
    std::optional<Entry> Intersect(const Ray& ray) const;
};

} // namespace engine
