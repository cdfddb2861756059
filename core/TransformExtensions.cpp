#include "core/TransformExtensions.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace Vessly {

// Our engine has no shared assets a destroy could reach, so allowDestroyingAssets changes nothing.
void TransformExtensions::ClearAllChildrens(engine::Transform* transform, bool /*allowDestroyingAssets*/) {
    if (!transform) return;
    while (transform->childCount() > 0) {
        engine::Transform* first = transform->GetChild(0);
        engine::DestroyImmediate(first->gameObject());
        // A child already being destroyed (called from its own destroyed hook) stays put until that ends.
        if (transform->childCount() > 0 && transform->GetChild(0) == first) return;
    }
}

} // namespace Vessly
