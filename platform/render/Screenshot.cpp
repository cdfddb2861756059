#include "platform/render/Screenshot.h"

#include <memory>

#include "platform/engine/Camera.h"
#include "platform/render/PngFile.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"

namespace render {

bool Screenshot(const std::string& path, const RendererOptions& drawing, std::string& error) {
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> own;
    Renderer* renderer = Renderer::Current();
    if (!renderer) {
        WindowOptions options;
        options.offscreen = true;
        window = Window::Open(options, error);
        if (!window) return false;
        own = Renderer::Create(drawing, error);
        if (!own) return false;
        renderer = own.get();
    }
    RgbaImage image;
    image.width = engine::Camera::kScreenWidth;
    image.height = engine::Camera::kScreenHeight;
    if (!renderer->DrawToImage(image.pixels, error)) return false;
    return WritePng(path, image, error);
}

} // namespace render
