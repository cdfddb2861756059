/*
 * Measures how much of the screen an object covers by projecting points of it and growing a box
 * around them. Either a given local box is measured by its corners, or a model is built afresh and
 * measured part by part. The result is an upright rectangle, so it can be larger than the outline
 * of a turned object.
 */
#include "platform/engine/ScreenBounds.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelRegistry.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {
namespace {

// With w at 1 the translation applies; there is no divide by w, so the matrix has to be affine.
Vec3 Point(const Mat4& m, Vec3 p) {
    Vec4 q = m * Vec4{p.x, p.y, p.z, 1};
    return {q.x, q.y, q.z};
}

void AddCorners(ScreenBox& box, const Mat4& m, Vec3 center, Vec3 size, const Camera::Projection& camera) {
    // The three bits choose the sides: corner 5 is binary 101, so +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 local{center.x + (corner & 1 ? 0.5f : -0.5f) * size.x,
                   center.y + (corner & 2 ? 0.5f : -0.5f) * size.y,
                   center.z + (corner & 4 ? 0.5f : -0.5f) * size.z};
        box.Add(camera.ToScreen(Point(m, local)));
    }
}

Mat4 WorldOf(const Transform& t) {
    return Mat4::Compose(t.position(), t.rotation(), t.lossyScale());
}

} // namespace

void ScreenBox::Add(Vec3 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
}

void AddBoxOnScreen(ScreenBox& box, const Transform& t, Vec3 center, Vec3 size, const Camera& camera) {
    AddBoxOnScreen(box, t, center, size, camera.projection());
}

void AddBoxOnScreen(ScreenBox& box, const Transform& t, Vec3 center, Vec3 size,
                    const Camera::Projection& camera) {
    AddCorners(box, WorldOf(t), center, size, camera);
}

// An unknown model gives back the box with nothing added. Without `posed` the builder gets no
// animator from here.
ScreenBox ModelOnScreen(const MeshRenderer& renderer, const Camera& camera, bool posed) {
    ScreenBox box;
    const ModelBuilder* build = ModelRegistry::Shared().Find(renderer.model);
    if (!build) return box;
    ModelInput input;
    input.size = renderer.size;
    input.time = float(Time::time());
    if (posed) input.animator = renderer.gameObject()->GetComponent<Animator>();
    std::vector<ModelPart> parts;
    (*build)(input, parts);
    const Mat4 world = WorldOf(*renderer.transform());
    const Camera::Projection projection = camera.projection();
    for (const ModelPart& part : parts) {
        // Glow parts don't count towards the size.
        if (part.glow) continue;
        const Mat4 m = world * part.local;
        if (part.primitive != Primitive::Sphere) {
            AddCorners(box, m, {}, Vec3::One(), projection);
            continue;
        }
        // A sphere is measured at its six axis ends, 0.5 from the centre. The corners of its cube
        // lie about 0.87 out and would make the box too large.
        for (Vec3 axis : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) {
            box.Add(projection.ToScreen(Point(m, axis * 0.5f)));
            box.Add(projection.ToScreen(Point(m, axis * -0.5f)));
        }
    }
    return box;
}

} // namespace engine
