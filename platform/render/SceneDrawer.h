// Draws every enabled MeshRenderer of the loaded scenes as lit primitives seen through a camera: solid
// parts first, then the translucent glows. A renderer naming a model gets its parts from the model's
// registered builder, every frame.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Mat4.h"
#include "platform/render/GlProgram.h"
#include "platform/render/ShadowMap.h"

namespace engine {
class Camera;
}

namespace render {

struct DrawItem; // one part to draw: a primitive, its matrix and colour

class SceneDrawer {
  public:
    SceneDrawer();
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    bool Init(std::string& error);
    // Gathers the frame's parts and draws the shadow pass; before anything else of the frame is drawn,
    // so the software rasteriser need not finish the frame's first draws to switch targets.
    void Prepare(const engine::Camera& camera);
    // The parts gathered by Prepare, into the current viewport, depth cleared by the caller; `sky` tints
    // the ambient light.
    void Draw(const engine::Camera& camera, engine::Color sky);

  private:
    void DrawShadows(const std::vector<DrawItem>& casters, const engine::Mat4& lightViewProjection);

    struct Range {
        int first = 0, count = 0;                     // of the indices
        float min[3] = {0, 0, 0}, max[3] = {0, 0, 0}; // the primitive's box, for culling
    };

    GlProgram program_;
    ShadowMap shadows_;
    std::vector<DrawItem> solid_, glow_;
    engine::Mat4 lightViewProjection_;
    std::set<std::string> unknownModels_; // reported once each
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    Range ranges_[3];
    int mvp_ = -1, model_ = -1, normal_ = -1, color_ = -1, light_ = -1, sky_ = -1, eye_ = -1, unlit_ = -1;
    int shadowMatrix_ = -1, receives_ = -1;
};

} // namespace render
