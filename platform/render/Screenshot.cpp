#include "platform/render/Screenshot.h"

#include "platform/engine/Camera.h"
#include "platform/render/OffscreenFrames.h"
#include "platform/render/PngFile.h"

namespace render {

bool Screenshot(const std::string& path, const RendererOptions& drawing, std::string& error) {
    RgbaImage image;
    image.width = engine::Camera::kScreenWidth;
    image.height = engine::Camera::kScreenHeight;
    OffscreenFrames frames(drawing);
    if (!frames.Draw(image.pixels, error)) return false;
    return WritePng(path, image, error);
}

} // namespace render
