// Draws the loaded scenes with OpenGL: the sky, the 3D shapes through the main camera, the world-space
// labels, then the screen widgets. Knows nothing of windows: it draws into whatever framebuffer is bound,
// so another driver (a browser canvas) can use it as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FrameCapture.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/IconTable.h"
#include "platform/render/Letterbox.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/QuadList.h"
#include "platform/render/SceneDrawer.h"

namespace engine {
class Camera;
}

namespace render {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// The glyphs the build baked from that font: FLOORFALL_GLYPH_FILE, or beside an installed game's data.
std::string DefaultGlyphPath();

// The pixels of an offscreen image, the design screen's by default; another shape is drawn as a window of
// that shape draws it (FitScreen).
struct ImageSize {
    int width = 720, height = 1280;
};

struct RendererOptions {
    std::string fontPath = kDefaultFontPath;
    // Empty, or a glyph file that will not load: every glyph is rasterised from the font.
    std::string glyphPath = DefaultGlyphPath();
    // The game's icons (kept by the caller, for as long as the renderer lives); none draws no icon.
    const IconTable* icons = nullptr;
};

class Renderer {
  public:
    // Needs a current OpenGL 3.3 core (or GLES 3.0) context. A missing font is not a failure: one line
    // naming the file is logged and text is left out. On failure `error` says what is wrong.
    static std::unique_ptr<Renderer> Create(const RendererOptions& options, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the current context, if one was created; at most one lives at a time.
    static Renderer* Current();

    // Into the bound framebuffer of this size (pixels): the screen and the world around it fill the box's
    // view, a backdrop the rest; a box with no view: the screen fills it, the rest is black.
    void DrawFrame(int targetWidth, int targetHeight, const Letterbox& box);
    // The same, unless the frame would look exactly as the one this drew last into a target of this size:
    // then nothing is drawn and false says the buffer need not be shown. The game runs on meanwhile.
    bool DrawFrameIfChanged(int targetWidth, int targetHeight, const Letterbox& box);
    // The next DrawFrameIfChanged draws whatever it finds: the window's pixels were lost (exposed, resized).
    void ForgetLastFrame() { lastLook_ = 0; }
    // One frame into an offscreen image, 720 x 1280 unless `size` says otherwise: RGBA, top row first.
    bool DrawToImage(std::vector<uint8_t>& rgba, std::string& error, ImageSize size = {});
    // DrawFrame, with every triangle it draws recorded into `capture`, and the samples that passed.
    void CaptureFrame(int targetWidth, int targetHeight, const Letterbox& box, FrameCapture& capture);

    bool hasText() const { return atlas_.loaded(); }

  private:
    struct OffscreenTarget;

    Renderer();
    bool Init(const RendererOptions& options, std::string& error);
    // Gathers what the frame shows; its look is a hash of all of it.
    void Prepare(engine::Camera* camera, int targetWidth, int targetHeight, const Letterbox& box);
    void Submit(engine::Camera* camera, int targetWidth, int targetHeight, const Letterbox& box);

    GlyphAtlas atlas_;
    const IconTable* icons_ = nullptr;
    QuadBatch batch_;
    SceneDrawer scene_;
    QuadList sky_, quads_; // the sky behind the scene, the widgets over it
    QuadList backdrop_;    // beside a column: the window's edges
    // Made on the first offscreen frame and kept, as a window keeps its framebuffer.
    std::unique_ptr<OffscreenTarget> offscreen_;
    // Of the frame being drawn and of the last one DrawFrameIfChanged drew; 0: none.
    uint64_t look_ = 0, lastLook_ = 0;
    engine::Color skyFill_;
    Veil veil_;
    FrameCapture* capture_ = nullptr; // the frame being recorded, if any
};

} // namespace render
