// Draws a QuadList in few calls (one a run of quads of one program), with the glyph atlas as its texture,
// into the current viewport.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/ScreenArea.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/QuadList.h"

namespace render {

class QuadBatch {
  public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool Init(std::string& error);
    // Uploads the atlas again when glyphs were added since the last draw.
    void Draw(const QuadList& quads, GlyphAtlas& atlas);
    // While set, every quad drawn is also added to `capture` (null stops it).
    void SetCapture(FrameCapture* capture) { capture_ = capture; }
    // What the viewport shows of the screen, in screen pixels; the whole screen until set.
    void SetArea(const engine::ScreenArea& area) { area_ = area; }

  private:
    void Capture(size_t first, size_t count, bool blends);

    static constexpr int kPrograms = 4;
    GlProgram programs_[kPrograms]; // plain gradients, rectangles, glyphs, the icons' shapes
    std::vector<UiVertex> ordered_; // the quads regrouped by program, kept for its storage
    unsigned vao_ = 0, vbo_ = 0, texture_ = 0;
    size_t capacity_ = 0;
    FrameCapture* capture_ = nullptr;
    int areaUniforms_[kPrograms] = {-1, -1, -1, -1};
    engine::ScreenArea area_{0, 0, 720, 1280};
};

} // namespace render
