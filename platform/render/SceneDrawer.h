// Draws every enabled MeshRenderer of the loaded scenes as lit primitives seen through a camera: solid
// parts first, then the translucent glows. A renderer naming a model gets its parts from the model's
// registered builder, every frame.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Mat4.h"
#include "platform/engine/ScreenArea.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/Geometry.h"
#include "platform/render/GlProgram.h"
#include "platform/render/LookHash.h"
#include "platform/render/SphereShadows.h"
#include "platform/render/Veil.h"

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

    // Gathers the frame's parts and the spheres their shadows are cast by. The programs and meshes are
    // made on the first frame with parts to draw: a title screen shows sooner.
    void Prepare(const engine::Camera& camera);
    // The parts gathered by Prepare, into the current viewport, depth cleared by the caller; `sky` tints
    // the ambient light, `veil` is what the veils over the screen make of every colour.
    void Draw(const engine::Camera& camera, engine::Color sky, const Veil& veil = {});
    // The parts of renderers drawn over the interface, the same way, depth cleared by the caller; no veil
    // reaches them. Whether there are any this frame:
    void DrawOverInterface(const engine::Camera& camera, engine::Color sky);
    bool HasOverInterface() const { return !over_.empty(); }
    // While set, every part drawn is also added to `capture` (null stops it).
    void SetCapture(FrameCapture* capture);
    // What the viewport shows of the screen, in screen pixels: the view reaches as far past the screen.
    void SetArea(const engine::ScreenArea& area);
    // What Prepare gathered, into the frame's look.
    void AddLook(LookHash& look) const;

  private:
    enum class Made { kNotYet, kReady, kFailed };

    // A lit program's uniforms; the occluders' only where it receives shadows.
    struct Lit {
        GlProgram program;
        int mvp = -1, model = -1, normal = -1, color = -1, light = -1, eye = -1, fillBelow = -1,
            fillAbove = -1, rim = -1, haze = -1, occluders = -1, occluderCount = -1, veil = -1;
        // `variant`: the lines that choose the build (BANDS, SHADOWS or none).
        bool Build(const char* variant, std::string& error);
    };
    struct Glow {
        GlProgram program;
        int mvp = -1, color = -1;
    };
    struct Range {
        int first = 0, count = 0;                     // of the indices
        float min[3] = {0, 0, 0}, max[3] = {0, 0, 0}; // the primitive's box, for culling
    };

    bool Ready();
    bool Make(std::string& error);
    void BuildMeshes(std::vector<MeshVertex>& vertices, std::vector<uint16_t>& indices);
    void MakeMeshes();
    void CapturePart(const DrawItem& item, const engine::Mat4& mvp, const Range& range, bool mirrored);
    void SetFrame(const engine::Camera& camera, engine::Color sky, const Veil& veil);
    int Level(const engine::Mat4& model, const engine::Mat4& mvp) const;
    void DrawPart(const DrawItem& item, const engine::Mat4& viewProjection);
    void Use(unsigned program);

    Lit lit_, banded_, shaded_;
    Glow glow_;
    SphereShadows shadows_;
    std::vector<DrawItem> solid_, translucent_, over_;
    std::set<std::string> unknownModels_; // reported once each
    Made made_ = Made::kNotYet;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    unsigned current_ = 0;            // the program in use while drawing
    Veil veil_;                       // the veils over the screen this frame, folded into its colours
    bool cullBackFaces_ = true;       // the driver at hand culls them well
    bool culling_ = false;            // back faces culled: the solid parts
    unsigned frontFace_ = 0;          // the winding set for them
    static constexpr int kLevels = 3; // of detail, for round primitives
    Range ranges_[3][kLevels];
    float pixelsPerUnit_ = 1;
    FrameCapture* capture_ = nullptr;
    uint32_t passState_ = 0;              // the state the pass being drawn sets, as the capture records it
    std::vector<MeshVertex> captureMesh_; // the meshes on this side too, made on the first capture
    std::vector<uint16_t> captureIndices_;
    engine::Mat4 areaFit_; // from the screen's clip space to the viewport's
};

} // namespace render
