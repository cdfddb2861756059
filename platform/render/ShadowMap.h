// One shadow pass from the key light: the scene's solid parts drawn as depth only into a small texture,
// which the lit pass reads back with a few filtered taps for soft edges. Orthographic, centred on what
// the camera looks at.
#pragma once

#include <string>

#include "platform/engine/Mat4.h"
#include "platform/render/GlProgram.h"

namespace engine {
class Camera;
}

namespace render {

class ShadowMap {
  public:
    static constexpr int kSize = 512;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(std::string& error);
    // From world space into the map's clip space, for a light travelling along `light`, around what the
    // camera sees of the plane z = 0.
    static engine::Mat4 LightViewProjection(const engine::Camera& camera, engine::Vec3 light);

    // Binds the map's framebuffer and depth program; draw each caster with Caster(), then End().
    void Begin(const engine::Mat4& lightViewProjection);
    // `first` and `count` index the bound element buffer.
    void Caster(const engine::Mat4& model, int first, int count);
    // Back to the framebuffer and viewport that were bound before Begin.
    void End();

    unsigned texture() const { return depth_; }

  private:
    GlProgram program_;
    unsigned fbo_ = 0, depth_ = 0;
    int mvp_ = -1;
    engine::Mat4 lightViewProjection_;
    int savedFbo_ = 0;
    int savedViewport_[4] = {0, 0, 0, 0};
    bool savedScissor_ = false;
};

} // namespace render
