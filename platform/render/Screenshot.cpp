/*
 * The image gets its size first, then an offscreen renderer fills its pixels, and only a
 * successful draw goes on to the PNG writer.
 */
#include "platform/render/Screenshot.h"

#include "platform/render/OffscreenFrames.h"
#include "platform/render/PngFile.h"

namespace render {

bool Screenshot(const std::string& path, const RendererOptions& drawing, std::string& error, ImageSize size) {
    RgbaImage image;
    image.width = size.width;
    image.height = size.height;
    OffscreenFrames frames(drawing);
    if (!frames.Draw(image.pixels, error, size)) return false;
    return WritePng(path, image, error);
}

} // namespace render
