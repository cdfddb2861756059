/*
 * Converts between tightly packed RGBA memory and PNG files through stb; a false return comes with
 * `error` set.
 */
#include "platform/render/PngFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace render {

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
    // stb reads width * height * 4 bytes unchecked, so the buffer must match exactly: 2 x 3 needs
    // 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != size_t(image.width) * image.height * 4) {
        error = path + ": no image to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        error = path + ": cannot write the PNG file";
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error) {
    int width = 0, height = 0, channels = 0;
    // Requesting 4 channels makes stb expand grey or RGB files to RGBA; `channels` still receives
    // the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = path + ": cannot read the PNG file (" + stbi_failure_reason() + ")";
        return false;
    }
    // Reached only after decoding succeeds, so a failed read leaves the caller's image untouched.
    image.width = width;
    image.height = height;
    image.pixels.assign(data, data + size_t(width) * height * 4);
    stbi_image_free(data);
    return true;
}

} // namespace render
