#include "platform/render/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/engine/Log.h"
#include "platform/render/Utf8.h"

namespace render {
namespace {

constexpr unsigned char kOnEdge = 128;
constexpr float kDistanceScale = float(kOnEdge) / GlyphAtlas::kPadding;
constexpr char32_t kReplacement = 0xFFFD;

} // namespace

struct GlyphAtlas::MappedFont {
    const unsigned char* data = nullptr;
    size_t size = 0;

    bool Open(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* mapped = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                data = static_cast<const unsigned char*>(mapped);
                size = size_t(info.st_size);
            }
        }
        ::close(fd);
        return data != nullptr;
    }
    ~MappedFont() {
        if (data) ::munmap(const_cast<unsigned char*>(data), size);
    }
};

GlyphAtlas::GlyphAtlas() : font_(std::make_unique<stbtt_fontinfo>()), pixels_(kSize * kSize, 0) {}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Load(const std::string& fontPath, std::string& error) {
    auto mapped = std::make_unique<MappedFont>();
    if (!mapped->Open(fontPath)) {
        error = fontPath + ": cannot read the font; text is not drawn";
        return false;
    }
    int offset = stbtt_GetFontOffsetForIndex(mapped->data, 0);
    if (offset < 0 || !stbtt_InitFont(font_.get(), mapped->data, offset)) {
        error = fontPath + ": not a TrueType font; text is not drawn";
        return false;
    }
    fontData_ = std::move(mapped);
    loaded_ = true;
    scale_ = stbtt_ScaleForMappingEmToPixels(font_.get(), kBasePixels);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &lineGap);
    ascent_ = ascent * scale_;
    descent_ = descent * scale_;
    lineGap_ = lineGap * scale_;
    for (char32_t c = 32; c < 127; ++c)
        Find(c);
    for (char32_t c : DecodeUtf8(kCaptionCharacters))
        Find(c);
    return true;
}

const Glyph* GlyphAtlas::Find(char32_t codepoint) {
    if (!loaded_) return nullptr;
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    if (unavailable_.count(codepoint)) return nullptr;
    if (stbtt_FindGlyphIndex(font_.get(), int(codepoint)) == 0) {
        if (codepoint == kReplacement) {
            unavailable_[codepoint] = true;
            return nullptr;
        }
        const Glyph* standIn = Find(kReplacement);
        if (!standIn) standIn = Find('?');
        return standIn;
    }
    return Rasterise(codepoint);
}

const Glyph* GlyphAtlas::Rasterise(char32_t codepoint) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font_.get(), int(codepoint), &advance, &bearing);
    Glyph glyph;
    glyph.advance = advance * scale_;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* field = stbtt_GetCodepointSDF(font_.get(), scale_, int(codepoint), kPadding, kOnEdge,
                                                 kDistanceScale, &width, &height, &xoff, &yoff);
    if (field) {
        int x = 0, y = 0;
        if (!Reserve(width, height, x, y)) {
            stbtt_FreeSDF(field, nullptr);
            unavailable_[codepoint] = true;
            if (!reportedFull_)
                engine::Log::Write("render: the glyph atlas is full; some characters are not drawn");
            reportedFull_ = true;
            return nullptr;
        }
        for (int row = 0; row < height; ++row)
            std::memcpy(&pixels_[(y + row) * kSize + x], field + row * width, width);
        stbtt_FreeSDF(field, nullptr);
        glyph.x = x;
        glyph.y = y;
        glyph.width = width;
        glyph.height = height;
        glyph.offsetX = float(xoff);
        glyph.offsetY = float(yoff);
        changed_ = true;
    }
    return &glyphs_.emplace(codepoint, glyph).first->second;
}

// Shelf packing: glyphs left to right in rows as tall as the tallest glyph in them.
bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
    constexpr int kGap = 1;
    if (width + kGap > kSize || height + kGap > kSize) return false;
    if (penX_ + width + kGap > kSize) {
        penX_ = 0;
        penY_ += rowHeight_;
        rowHeight_ = 0;
    }
    if (penY_ + height + kGap > kSize) return false;
    x = penX_;
    y = penY_;
    penX_ += width + kGap;
    if (height + kGap > rowHeight_) rowHeight_ = height + kGap;
    return true;
}

bool GlyphAtlas::TakeChanged() {
    bool was = changed_;
    changed_ = false;
    return was;
}

} // namespace render
