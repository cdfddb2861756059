// `--screenshot FILE.png`: the current engine scene drawn once into a PNG, 720 x 1280 or of the size asked
// (laid out by the caller for that shape: engine::Camera::SetVisibleArea). Uses the running
// window's renderer when there is one; otherwise makes a hidden offscreen GL context (SDL's offscreen
// driver, EGL) for the one frame, so it works with no display at all.
#pragma once

#include <string>

#include "platform/render/Renderer.h"

namespace render {

// Draws, reads back and writes the frame; nothing in the engine moves. On failure `error` is one line:
// the file that could not be written, or why there is no GL to draw with. Without a window, the frame's
// renderer is made with `drawing`.
bool Screenshot(const std::string& path, const RendererOptions& drawing, std::string& error,
                ImageSize size = {});

} // namespace render
