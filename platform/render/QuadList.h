// The 2D layer as plain vertices in screen pixels (720 x 1280, y down): rounded rectangles, gradients and
// distance-field glyphs, in drawing order. Two triangles a quad; the batch draws the list in one call.
#pragma once

#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Math.h"
#include "platform/engine/ScreenArea.h"
#include "platform/render/TextLayout.h"
#include "platform/render/Veil.h"

namespace render {

struct UiVertex {
    float x, y;           // screen pixels
    float u, v;           // atlas, glyphs only
    float r, g, b, a;     // colour
    float localX, localY; // rectangles: offset from the centre; glyphs: outline width, rim red
    float halfX, halfY;   // rectangles: half size
    float radius;         // rectangles: corner radius; rings and bars: thickness
    float kind;           // a Shape, or 1 glyph, 2 plain opaque colours, 9 plain colours blended, 10 a veil
    float p0, p1;         // soft rectangles: blur; rings: centre angle and half span; bars: angle;
                          // glyphs: rim green and blue (a rim is black until a veil is folded in)
};

// What the quad's fragment shader draws, by distance to its edge.
enum class Shape { Rect = 0, SoftRect = 3, Triangle = 4, Ring = 5, Gear = 6, Star = 7, Bar = 8 };

class QuadList {
  public:
    void Clear() { vertices_.clear(); }
    void Rect(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius = 0);
    // Top colour to bottom colour, opaque (drawn without blending): the sky behind everything.
    void Gradient(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom);
    // Top colour to bottom colour, rounded.
    void RoundedGradient(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom,
                         float radius);
    // A blurred rounded rectangle, for drop shadows; `blur` in pixels.
    void Shadow(engine::Vec2 center, engine::Vec2 size, engine::Color color, float radius, float blur);
    // A triangle pointing right, filling the box.
    void Triangle(engine::Vec2 center, engine::Vec2 size, engine::Color color);
    // An arc of a ring: angles in radians from straight up, clockwise; a half span of pi is the whole ring.
    void Ring(engine::Vec2 center, float outerRadius, float thickness, engine::Color color, float angle = 0,
              float halfSpan = 3.1416f);
    // A cog of eight teeth, or a five-pointed star, of this outer radius.
    void Gear(engine::Vec2 center, float radius, engine::Color color);
    void Star(engine::Vec2 center, float radius, engine::Color color);
    // A rounded bar from `from`, `length` long, turned `angle` radians clockwise from straight up.
    void Bar(engine::Vec2 from, float length, float thickness, float angle, engine::Color color);
    // `outline` is the width of the dark rim, as a share of the distance field's range (0 for none).
    void Text(const TextBlock& block, engine::Color color, float outline, engine::Vec2 offset = {});

    // Drops what a later opaque plain quad hides, cutting a quad around it where that spares many pixels:
    // a veil over the screen need not be blended under the buttons of its panel. The opaque plain quads of
    // `over`, drawn after all of these, hide too.
    void CutHidden(const QuadList* over = nullptr);

    // Takes out the veils over the whole screen, each folded into the colours of every quad drawn before
    // it (glyphs' rims too); what they make of the sky and the scene, drawn before all of these, comes back.
    Veil FoldVeils();
    // Every colour as seen through `veil`.
    void Fold(const Veil& veil);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    // What the window shows: a plain quad over the whole screen covers all of it.
    void SetArea(const engine::ScreenArea& area) { area_ = area; }

  private:
    void RectCorners(engine::Vec2 center, engine::Vec2 size, engine::Color top, engine::Color bottom,
                     float radius);
    // A rectangle's shape: its fully covered inside as plain quads, only the band of its rounded and
    // smoothed edge (`fringe` pixels in from the edge) with the rectangles' program, as a software
    // rasteriser runs it for every pixel; the quad reaches `margin` pixels past the edge.
    void ShapeRect(engine::Vec2 center, engine::Vec2 half, float margin, float fringe, engine::Color top,
                   engine::Color bottom, Shape shape, float radius, float blur);
    // The quad of a shape: `half` is the shape's half size; the quad reaches `margin` pixels further.
    void ShapeQuad(engine::Vec2 center, engine::Vec2 half, float margin, engine::Color top,
                   engine::Color bottom, Shape shape, float radius, float p0, float p1);
    // The same with the quad spanning `from` to `to` about the centre, for shapes that fill little of their
    // square (an arc of a ring).
    void ShapeBox(engine::Vec2 center, engine::Vec2 from, engine::Vec2 to, engine::Vec2 half,
                  engine::Color top, engine::Color bottom, Shape shape, float radius, float p0, float p1);

    std::vector<UiVertex> vertices_;
    engine::ScreenArea area_{0, 0, 720, 1280};
};

} // namespace render
