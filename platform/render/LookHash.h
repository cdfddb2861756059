// A frame's look as one number: every vertex, matrix and colour it is drawn from, hashed. Two frames that
// hash alike look alike, so the second need not be drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace render {

struct LookHash {
    uint64_t value = 1469598103934665603ull;

    // FNV-1a over 32-bit words: the frame's data is floats, and a word at a time keeps it quick.
    void Add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 4 <= bytes; i += 4) {
            uint32_t word;
            std::memcpy(&word, p + i, 4);
            value = (value ^ word) * 1099511628211ull;
        }
        for (; i < bytes; ++i)
            value = (value ^ p[i]) * 1099511628211ull;
    }
};

} // namespace render
