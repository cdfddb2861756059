// Draws a simple shape with its materials. The renderer reads `shape` and `size`; game code reads colours.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"

namespace engine {

enum class Shape { Box, Figure, Sphere, Cylinder, Key, Lock, Chest, Pickup, Confetti };

class MeshRenderer : public Component {
  public:
    Shape shape = Shape::Box;
    Vec3 size = Vec3::One();

    // The materials as authored, possibly shared with other renderers.
    std::vector<MaterialRef> sharedMaterials;
    // This renderer's own copies, made on first use, so colouring one never changes another.
    const std::vector<MaterialRef>& materials();
    Material* material() {
        auto& m = materials();
        return m.empty() ? nullptr : m.front().get();
    }

  private:
    bool instanced_ = false;
};

} // namespace engine
