/*
 * Draws through its own renderer once it has made one, else through the current one; with neither,
 * Draw opens a hidden window and a renderer and keeps both for later calls.
 */
#include "platform/render/OffscreenFrames.h"

#include "platform/render/Window.h"

namespace render {

OffscreenFrames::OffscreenFrames(const RendererOptions& drawing) : drawing_(drawing) {}
OffscreenFrames::~OffscreenFrames() = default;

bool OffscreenFrames::Draw(std::vector<uint8_t>& rgba, std::string& error, ImageSize size) {
    Renderer* renderer = own_ ? own_.get() : Renderer::Current();
    if (!renderer) {
        WindowOptions options;
        options.offscreen = true;
        window_ = Window::Open(options, error);
        if (!window_) return false;
        // The window comes first because the renderer needs its GL context.
        own_ = Renderer::Create(drawing_, error);
        if (!own_) return false;
        renderer = own_.get();
    }
    return renderer->DrawToImage(rgba, error, size);
}

} // namespace render
