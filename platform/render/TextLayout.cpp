/*
 * Turns a caption into textured quads in two passes: the first measures the lines in base pixels,
 * which settles one scale for the whole block, and the second walks the same lines placing glyphs
 * at that scale. Both passes skip characters the atlas finds no glyph for, so the measured widths
 * match the pen's path.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/Utf8.h"

namespace render {
namespace {

std::vector<std::u32string> SplitLines(const std::u32string& text) {
    // Starting with one line means "a\n" gives two, the second empty but still counted in the
    // block's height.
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}

// Width of a line in base pixels.
float LineWidth(GlyphAtlas& atlas, const std::u32string& line) {
    float width = 0;
    for (char32_t c : line)
        if (const Glyph* g = atlas.Find(c)) width += g->advance;
    return width;
}

} // namespace

TextBlock LayoutText(GlyphAtlas& atlas, const TextRequest& request) {
    TextBlock block;
    if (!atlas.loaded() || request.text.empty() || request.fontSize <= 0) return block;
    std::vector<std::u32string> lines = SplitLines(DecodeUtf8(request.text));
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        widths.push_back(LineWidth(atlas, line));
        widest = std::max(widest, widths.back());
    }

    float scale = request.fontSize / GlyphAtlas::kBasePixels;
    // At scale 1, a widest line of 400 in a box of 200 brings the scale to 0.5 for all lines. The
    // divisor cannot be zero here, since its scaled width exceeds a positive box.
    if (request.box.x > 0 && widest * scale > request.box.x) scale = request.box.x / widest;
    block.fontSize = scale * GlyphAtlas::kBasePixels;
    block.width = widest * scale;
    float lineHeight = atlas.lineHeight() * scale;
    block.height = lineHeight * float(lines.size());

    float left = request.center.x - request.box.x / 2;
    float right = request.center.x + request.box.x / 2;
    float top = request.center.y - block.height / 2;
    constexpr float kTexel = 1.0f / GlyphAtlas::kSize;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lineWidth = widths[i] * scale;
        float penX = request.align == engine::TextAlign::Left    ? left
                     : request.align == engine::TextAlign::Right ? right - lineWidth
                                                                 : request.center.x - lineWidth / 2;
        // With y growing downwards, adding the ascent to the line's top reaches its baseline.
        float baseline = top + lineHeight * float(i) + atlas.ascent() * scale;
        for (char32_t c : lines[i]) {
            const Glyph* g = atlas.Find(c);
            if (!g) continue;
            // A glyph of zero width adds no quad, yet the pen still advances past it.
            if (g->width > 0) {
                GlyphQuad q;
                q.x0 = penX + g->offsetX * scale;
                q.y0 = baseline + g->offsetY * scale;
                q.x1 = q.x0 + g->width * scale;
                q.y1 = q.y0 + g->height * scale;
                q.u0 = g->x * kTexel;
                q.v0 = g->y * kTexel;
                q.u1 = (g->x + g->width) * kTexel;
                q.v1 = (g->y + g->height) * kTexel;
                block.quads.push_back(q);
            }
            penX += g->advance * scale;
        }
    }
    return block;
}

} // namespace render
