// The icons are the game's: it hands the renderer a table of names to drawings (RendererOptions::icons),
// and an image whose sprite is "icon:NAME" is drawn by the entry NAME. A name not in the table draws
// nothing.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Math.h"
#include "platform/render/QuadList.h"

namespace render {

// Draws an icon from shapes into a square of side `size` around `center`. A white `tint` keeps the icon's
// own colours; any other takes their place (see OwnColor).
using IconDrawing = void (*)(QuadList& quads, engine::Vec2 center, float size, engine::Color tint);
using IconTable = std::map<std::string, IconDrawing, std::less<>>;

// An icon's own colour under `tint`: kept under white, else the tint's colour with the own colour's alpha.
inline engine::Color OwnColor(engine::Color tint, engine::Color color) {
    return tint == engine::Color::White() ? color : engine::Color{tint.r, tint.g, tint.b, color.a};
}

} // namespace render
