// Soft shadows without a shadow pass: each caster part stands in for a sphere, and a receiving part is
// handed the few spheres whose shadow along the key light can reach it; its fragment shader darkens
// what those spheres hide from the light. No depth texture, no second target for the rasteriser to
// finish before the frame.
#pragma once

#include <vector>

#include "platform/engine/Mat4.h"
#include "platform/engine/ModelPart.h"

namespace render {

class SphereShadows {
  public:
    // Enough for the figures of one floor; the largest spheres win when more could reach a part.
    static constexpr int kMaxPerPart = 8;
    // How much the edge of a shadow widens per unit of the sphere's radius and of its height over the
    // receiver along the light: the shader and the selection must agree on it.
    static constexpr float kSoftPerRadius = 0.1f, kSoftPerDistance = 0.1f;

    // `light`: the direction the key light travels.
    explicit SphereShadows(engine::Vec3 light);

    void Clear();
    // A unit primitive (-0.5 to 0.5 on each axis) posed by `model`, as one sphere about its centre.
    void AddCaster(engine::Primitive primitive, const engine::Mat4& model);
    int casters() const { return int(spheres_.size()); }

    // The spheres (x, y, z, radius, four floats each, into `out`) whose shadows can fall on the box
    // `min`..`max` posed by `model`, the largest first, at most kMaxPerPart; returns how many.
    int For(const engine::Mat4& model, const float (&min)[3], const float (&max)[3],
            float (&out)[kMaxPerPart * 4]);

  private:
    struct Sphere {
        engine::Vec3 centre;
        float radius;
        float across, up, along; // the centre in the light's frame
    };

    engine::Vec3 across_, up_, along_; // the light's frame: two axes across the beam, one along it
    std::vector<Sphere> spheres_;      // the largest first once For has sorted them
    bool sorted_ = true;
};

} // namespace render
