// Where a box or a model falls on the screen: the dump measures figures and floors with it, and the
// scene keeps power labels clear of heads and floors with the same measure.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Math.h"

namespace engine {

class MeshRenderer;
class Transform;

// Screen pixels, y down; empty (x0 > x1) until something is added.
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool Empty() const { return x0 > x1; }
    void Add(Vec3 screenPoint);
};

// The box `size` centred on `center` in the frame of `t`, by its eight corners.
void AddBoxOnScreen(ScreenBox& box, const Transform& t, Vec3 center, Vec3 size, const Camera& camera);
void AddBoxOnScreen(ScreenBox& box, const Transform& t, Vec3 center, Vec3 size,
                    const Camera::Projection& camera);
// What the parts of the renderer's model cover: a round part by the ends of its three axes (its outline,
// near enough), any other by its box's corners; glows (a contact shadow) are left out. `posed`: as its
// animator has it now, else at rest. A renderer without a registered model covers nothing.
ScreenBox ModelOnScreen(const MeshRenderer& renderer, const Camera& camera, bool posed);

} // namespace engine
