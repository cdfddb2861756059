// Frames of the current engine scene drawn one after another into RGBA images (720 x 1280 unless asked), for
// a screenshot or a recording: the running window's renderer when there is one, else a hidden offscreen GL
// context (SDL's offscreen driver, EGL) kept for as long as this lives, so it works with no display at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

namespace render {

class Window;

class OffscreenFrames {
  public:
    // `drawing`: what a renderer of its own is made with when no window runs.
    explicit OffscreenFrames(const RendererOptions& drawing);
    ~OffscreenFrames();
    OffscreenFrames(const OffscreenFrames&) = delete;
    OffscreenFrames& operator=(const OffscreenFrames&) = delete;

    // Draws the scene as it stands and reads it back, top row first; nothing in the engine moves. On failure
    // `error` is one line: why there is no GL to draw with, or the read back failed.
    bool Draw(std::vector<uint8_t>& rgba, std::string& error, ImageSize size = {});

  private:
    RendererOptions drawing_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> own_;
};

} // namespace render
