// Clearing a transform of all its children.
#pragma once

namespace engine {
class Transform;
}

namespace Vessly {

class TransformExtensions {
  public:
    TransformExtensions() = delete;

    // Destroys every child at once, not at the end of the frame.
    static void ClearAllChildrens(engine::Transform* transform, bool allowDestroyingAssets);
};

} // namespace Vessly
