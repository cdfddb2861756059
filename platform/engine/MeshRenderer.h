// Draws a unit primitive stretched to `size`, or the registered model named by `model`, in its first
// material's colour. The renderer reads these fields; game code reads colours.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/ModelPart.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    Primitive primitive = Primitive::Cube;
    std::string model; // empty: the primitive alone
    Vec3 size = Vec3::One();
    // Off for shapes that only receive shadows (floors would darken the floors under them).
    bool castShadows = true;
    // Drawn after the interface, over every widget: an advert's showcase, which must stand on its card.
    bool overInterface = false;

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
