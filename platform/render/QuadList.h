// The 2D layer as plain vertices in screen pixels (720 x 1280, y down): rounded rectangles, gradients and
// distance-field glyphs, in drawing order. Two triangles a quad; the batch draws the list in one call.
#pragma once

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Math.h"
#include "platform/render/TextLayout.h"

namespace render {

struct UiVertex {
    float x, y;           // screen pixels
    float u, v;           // atlas, glyphs only
    float r, g, b, a;     // colour
    float localX, localY; // rectangles: offset from the centre; glyphs: outline width, unused
    float halfX, halfY;   // rectangles: half size
    float radius;         // rectangles: corner radius
    float kind;           // 0 rectangle, 1 glyph, 2 plain gradient
};

class QuadList {
  public:
    void Clear() { vertices_.clear(); }
    void Rect(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius = 0);
    // Top colour to bottom colour.
    void Gradient(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom);
    // `outline` is the width of the dark rim, as a share of the distance field's range (0 for none).
    void Text(const TextBlock& block, engine::Color color, float outline, engine::Vec2 offset = {});

    const std::vector<UiVertex>& vertices() const { return vertices_; }

  private:
    void RectCorners(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom,
                     float radius);

    std::vector<UiVertex> vertices_;
};

} // namespace render
