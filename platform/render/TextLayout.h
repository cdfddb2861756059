// Lays a caption out in screen pixels: lines split at '\n', each aligned in the widget's rectangle, the
// block centred vertically, shrunk when it would overflow the rectangle's width.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/TextAlign.h"
#include "platform/render/GlyphAtlas.h"

namespace render {

struct GlyphQuad {
    float x0, y0, x1, y1; // screen pixels, y down
    float u0, v0, u1, v1; // atlas, 0..1
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    float width = 0, height = 0; // of the laid out block, screen pixels
    float fontSize = 0;          // after shrinking
};

struct TextRequest {
    std::string text;
    float fontSize = 36;
    engine::TextAlign align = engine::TextAlign::Center;
    engine::Vec2 center;
    // Width 0 leaves the line unbounded.
    engine::Vec2 box;
};

TextBlock LayoutText(GlyphAtlas& atlas, const TextRequest& request);

} // namespace render
