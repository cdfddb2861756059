// PNG files of RGBA pixels, top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// On failure `error` is one line naming the file.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error);

} // namespace render
