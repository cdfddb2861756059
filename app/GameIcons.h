// The game's icons, drawn from the renderer's shapes: an image whose sprite is "icon:NAME" shows the entry
// NAME of this table. A new icon is one drawing and its one entry in GameIcons.cpp.
#pragma once

#include "platform/render/IconTable.h"
#include "platform/render/Renderer.h"

namespace app {

const render::IconTable& GameIcons();

// What every renderer of the game is made with: the default font and glyphs, and the game's icons.
render::RendererOptions GameDrawing();

} // namespace app
