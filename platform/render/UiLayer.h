// The engine's widgets as quads: world-space widgets (labels over objects) first, far to
// near, then the screen widgets in their `order`, scene order among equals. Without sprites, a widget is
// a shape in its colour; a button left white gets the game's button colour.
#pragma once

#include "platform/render/GlyphAtlas.h"
#include "platform/render/QuadList.h"

namespace engine {
class Camera;
}

namespace render {

// `camera` may be null: world-space widgets are then left out.
void AddWidgets(QuadList& quads, GlyphAtlas& atlas, const engine::Camera* camera);

} // namespace render
