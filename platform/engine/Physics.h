// Ray casts against box colliders, and the settings of the rigid-body step.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

class Transform;

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length when made by the camera; casts normalise it anyway

    Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

// A weak reference to the collider, so a hit kept across frames never dangles.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<BoxCollider> collider;

    Transform* transform() const;
};

namespace Physics {

constexpr int kAllLayers = ~0;
constexpr int kIgnoreRaycastLayer = 2;
constexpr int kDefaultRaycastLayers = kAllLayers & ~(1 << kIgnoreRaycastLayer);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr int LayerMask(int layer) {
    return layer >= 0 && layer < 32 ? 1 << layer : 0;
}

// Gravity and the ground plane are the current world's (World::physics()).

// The nearest hit among enabled colliders on active objects whose layer is in `layerMask`. A ray that
// starts inside a box does not hit that box.
std::optional<RaycastHit> Raycast(Ray ray, float maxDistance = kInfinity,
                                  int layerMask = kDefaultRaycastLayers);
// Every hit, nearest first.
std::vector<RaycastHit> RaycastAll(Ray ray, float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers);

} // namespace Physics
} // namespace engine
