// The engine's widgets as quads: world-space widgets (labels over objects) first, far to
// near, then the screen widgets in their `order`, scene order among equals. Without sprites, a widget is
// a shape in its colour; a button left white gets the game's button colour.
#pragma once

#include "platform/render/GlyphAtlas.h"
#include "platform/render/IconTable.h"
#include "platform/render/QuadList.h"

#include <vector>

namespace engine {
class Camera;
class Text;
} // namespace engine

namespace render {

// `camera` may be null: world-space widgets are then left out. `icons` draws the images whose sprite is
// "icon:NAME"; without it they draw nothing.
void AddWidgets(QuadList& quads, GlyphAtlas& atlas, const engine::Camera* camera, const IconTable* icons);

// Screen pixels, y down.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Overlaps(const ScreenRect& other) const {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
};

struct WorldLabel {
    const engine::Text* text;
    ScreenRect rect; // what its letters and their outline cover
};

// The world-space labels with text in front of the camera, as they are drawn.
std::vector<WorldLabel> WorldLabels(GlyphAtlas& atlas, const engine::Camera& camera);

} // namespace render
