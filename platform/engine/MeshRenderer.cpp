/*
 * Clones a renderer's materials in place on the first call; later calls return the same list.
 */
#include "platform/engine/MeshRenderer.h"

namespace engine {

const std::vector<MaterialRef>& MeshRenderer::materials() {
    if (!instanced_) {
        instanced_ = true;
        for (auto& m : sharedMaterials)
            if (m) m = std::make_shared<Material>(*m);
    }
    return sharedMaterials;
}

} // namespace engine
