/*
 * Keeps glyphs as distance fields in one square sheet of bytes, rasterised from a TrueType font
 * when first asked for or read ready-made from a glyph file. Find is the centre: it answers from
 * the table, else opens the font if need be, and Rasterise has Reserve find room and copies the
 * field in. The rows touched are remembered until TakeChanged hands them out for upload, after
 * which ReleaseUploaded can give finished rows back to the system. Save needs all the pixels, so
 * it must come before the first release.
 */
#include "platform/render/GlyphAtlas.h"

#include <stb/stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Untrusted.h"
#include "platform/render/Utf8.h"

namespace render {
namespace {

constexpr unsigned char kOnEdge = 128;
// The field loses this much per pixel away from the outline, so it falls from kOnEdge to 0 just
// where the padding ends.
constexpr float kDistanceScale = float(kOnEdge) / GlyphAtlas::kPadding;
constexpr char32_t kReplacement = 0xFFFD;

// A glyph file: this line, then little-endian binary: the line metrics (3 floats), the glyph count
// (uint32), each glyph (codepoint, x, y, width, height as uint32, offsets and advance as floats), the
// number of atlas rows in use (uint32), and those rows of kSize texels.
constexpr char kGlyphFileTag[] = "floorfall glyphs 1\n";
constexpr size_t kGlyphFileMaxBytes = 8u << 20;

// Starts with the tag already in place and appends each value's bytes as they lie in memory, so
// the file is little-endian because the machine is.
class Writer {
  public:
    template <class T> void Put(T value) {
        const char* bytes = reinterpret_cast<const char*>(&value);
        text.append(bytes, sizeof value);
    }
    std::string text = kGlyphFileTag;
};

// Starts just behind the tag, so the caller must have checked that the text begins with it: with a
// shorter text the subtraction of at_ would wrap. Each read tests what is left before it moves
// at_, which therefore never passes the end.
class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text), at_(sizeof kGlyphFileTag - 1) {}
    template <class T> bool Get(T& value) {
        if (text_.size() - at_ < sizeof value) return false;
        std::memcpy(&value, text_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool GetBytes(uint8_t* into, size_t count) {
        if (text_.size() - at_ < count) return false;
        std::memcpy(into, text_.data() + at_, count);
        at_ += count;
        return true;
    }
    bool Skip(size_t count) {
        if (text_.size() - at_ < count) return false;
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == text_.size(); }

  private:
    std::string_view text_;
    size_t at_;
};

// Takes the fields in the order Save writes them. On failure the codepoint is left alone, while
// the glyph may be partly filled.
bool ReadGlyph(Reader& in, char32_t& codepoint, Glyph& glyph) {
    uint32_t code = 0, x = 0, y = 0, width = 0, height = 0;
    bool read = in.Get(code) && in.Get(x) && in.Get(y) && in.Get(width) && in.Get(height) &&
                in.Get(glyph.offsetX) && in.Get(glyph.offsetY) && in.Get(glyph.advance);
    if (!read || x + width > uint32_t(GlyphAtlas::kSize) || y + height > uint32_t(GlyphAtlas::kSize))
        return false;
    codepoint = char32_t(code);
    glyph.x = int(x);
    glyph.y = int(y);
    glyph.width = int(width);
    glyph.height = int(height);
    return true;
}

} // namespace

// Keeps a whole file mapped for as long as the object lives. The font library reads glyphs
// straight out of these bytes later on, so the mapping must last as long as the font is used.
struct GlyphAtlas::MappedFont {
    const unsigned char* data = nullptr;
    size_t size = 0;

    bool Open(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat info {};
        // An empty file is turned away here, as mmap refuses a length of zero.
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

// Anonymous pages on the desktop: zero until written, and handed back with madvise. The browser's memory
// is one block that never shrinks: there it is plain zeroed memory.
struct GlyphAtlas::Texels {
    static constexpr size_t kBytes = size_t(kSize) * kSize;
    uint8_t* data = nullptr;

    Texels() {
#ifdef __EMSCRIPTEN__
        data = static_cast<uint8_t*>(std::calloc(kBytes, 1));
#else
        void* mapped = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        data = mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
#endif
        if (!data) throw std::bad_alloc();
    }
    ~Texels() {
#ifdef __EMSCRIPTEN__
        std::free(data);
#else
        ::munmap(data, kBytes);
#endif
    }
    // The whole pages among the first `rows` rows read as zero again and cost no memory.
    void Release([[maybe_unused]] int rows) {
#ifndef __EMSCRIPTEN__
        size_t page = size_t(::sysconf(_SC_PAGESIZE));
        // Rounded down, because a page shared with later rows would lose their pixels as well:
        // with pages of 4096 bytes, 10000 bytes of rows release 8192.
        size_t bytes = size_t(rows) * kSize / page * page;
        if (bytes > 0) ::madvise(data, bytes, MADV_DONTNEED);
#endif
    }
};

GlyphAtlas::GlyphAtlas() : font_(std::make_unique<stbtt_fontinfo>()), texels_(std::make_unique<Texels>()) {}

GlyphAtlas::~GlyphAtlas() = default;

bool GlyphAtlas::Load(const std::string& fontPath, std::string& error) {
    if (!OpenFont(fontPath, error)) return false;
    // Set before the loops, as Find answers nothing until then. They rasterise printable ASCII and
    // the caption characters ahead of their first use; one that fails does not fail the load.
    loaded_ = true;
    for (char32_t c = 32; c < 127; ++c)
        Find(c);
    for (char32_t c : DecodeUtf8(kCaptionCharacters))
        Find(c);
    return true;
}

bool GlyphAtlas::OpenFont(const std::string& fontPath, std::string& error) {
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
    // Kept only once the font has been accepted; on the failures above the mapping goes away with
    // the local pointer.
    fontData_ = std::move(mapped);
    fontOpen_ = true;
    // Turns font units into pixels at an em of kBasePixels. The line metrics below and every
    // glyph's advance and field use the same scale, so they fit together.
    scale_ = stbtt_ScaleForMappingEmToPixels(font_.get(), kBasePixels);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &lineGap);
    ascent_ = ascent * scale_;
    descent_ = descent * scale_;
    lineGap_ = lineGap * scale_;
    return true;
}

bool GlyphAtlas::LoadBaked(const std::string& glyphPath, const std::string& fontPath, std::string& error) {
    std::string text, problem;
    if (!engine::ReadFileAtMost(glyphPath, kGlyphFileMaxBytes, text, problem)) {
        error = glyphPath + ": " + problem + "; text is not drawn";
        return false;
    }
    return ReadBaked(text, glyphPath, fontPath, true, error);
}

// Mapped, not read: of the file only the pages of its glyph table are touched.
bool GlyphAtlas::LoadBakedMeasures(const std::string& glyphPath, const std::string& fontPath,
                                   std::string& error) {
    // Unmapped on return, which is fine because ReadBaked copies what it keeps.
    MappedFont file;
    if (!file.Open(glyphPath) || file.size > kGlyphFileMaxBytes) {
        error = glyphPath + ": cannot read it, or larger than a glyph file; text is not measured";
        return false;
    }
    return ReadBaked({reinterpret_cast<const char*>(file.data), file.size}, glyphPath, fontPath, false,
                     error);
}

// Both baked loads end here. The font is not opened, only its path is kept, so that FontReady can
// open it when a character is missing from the file. Without texels the pixel rows are stepped
// over, yet their length is still checked.
bool GlyphAtlas::ReadBaked(std::string_view text, const std::string& glyphPath, const std::string& fontPath,
                           bool withTexels, std::string& error) {
    if (text.compare(0, sizeof kGlyphFileTag - 1, kGlyphFileTag) != 0) {
        error = glyphPath + ": not a glyph file; text is not drawn";
        return false;
    }
    Reader in(text);
    uint32_t count = 0, rows = 0;
    // The first failed read turns this false, and each later step is then skipped.
    bool whole = in.Get(ascent_) && in.Get(descent_) && in.Get(lineGap_) && in.Get(count);
    // Filled aside and moved into place only after the whole file has proved good.
    std::unordered_map<char32_t, Glyph> glyphs;
    for (uint32_t i = 0; whole && i < count; ++i) {
        char32_t codepoint = 0;
        Glyph glyph;
        whole = ReadGlyph(in, codepoint, glyph);
        glyphs[codepoint] = glyph;
    }
    // The row count is checked before it is used as a size, since the texels hold just kSize rows.
    whole = whole && in.Get(rows) && rows <= uint32_t(kSize);
    whole = whole &&
            (withTexels ? in.GetBytes(texels_->data, size_t(rows) * kSize) : in.Skip(size_t(rows) * kSize)) &&
            in.AtEnd();
    if (!whole) {
        error = glyphPath + ": cut short or damaged; text is not drawn";
        // When only the test for the end fails, the rows have been copied already; a new block
        // drops them.
        texels_ = std::make_unique<Texels>();
        return false;
    }
    glyphs_ = std::move(glyphs);
    penX_ = kSize; // later glyphs start a new row below the baked ones
    penY_ = int(rows);
    rowHeight_ = 0;
    fontPath_ = fontPath;
    loaded_ = true;
    changedTop_ = 0;
    // With measures only there are no pixels to upload, so the changed range is left empty.
    changedBottom_ = withTexels ? int(rows) : 0;
    return true;
}

bool GlyphAtlas::Save(const std::string& path, std::string& error) const {
    // Rows given back read as zeros, and the file would hold blank glyphs.
    if (released_ > 0) {
        error = path + ": the atlas gave its pixels back once drawn; nothing written";
        return false;
    }
    Writer out;
    out.Put(ascent_);
    out.Put(descent_);
    out.Put(lineGap_);
    out.Put(uint32_t(glyphs_.size()));
    for (const auto& [codepoint, glyph] : glyphs_) {
        for (int value : {int(codepoint), glyph.x, glyph.y, glyph.width, glyph.height})
            out.Put(uint32_t(value));
        out.Put(glyph.offsetX);
        out.Put(glyph.offsetY);
        out.Put(glyph.advance);
    }
    // Finished rows plus the one being filled, so glyphs rasterised after a baked load are saved
    // as well.
    uint32_t rows = uint32_t(std::min(kSize, penY_ + rowHeight_));
    out.Put(rows);
    out.text.append(reinterpret_cast<const char*>(texels_->data), size_t(rows) * kSize);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(out.text.data(), 1, out.text.size(), file) == out.text.size();
    // Closing writes out what is still buffered, so a full disk may show only here.
    if (file && std::fclose(file) != 0) written = false;
    if (!written) error = path + ": cannot write the glyph file";
    return written;
}

bool GlyphAtlas::FontReady() {
    if (fontOpen_) return true;
    if (fontPath_.empty()) return false;
    // Emptying the stored path makes this a single attempt: a font that cannot be opened is logged
    // once and not tried for every missing character.
    std::string error, path = std::exchange(fontPath_, "");
    float ascent = ascent_, descent = descent_, lineGap = lineGap_;
    if (!OpenFont(path, error)) {
        engine::Log::Write("render: " + error);
        return false;
    }
    // The baked metrics are the ones the laid out text already uses.
    ascent_ = ascent;
    descent_ = descent;
    lineGap_ = lineGap;
    return true;
}

const Glyph* GlyphAtlas::StandIn(char32_t codepoint) {
    if (codepoint == kReplacement) {
        unavailable_[codepoint] = true;
        return nullptr;
    }
    const Glyph* standIn = Find(kReplacement);
    if (!standIn && codepoint != '?') standIn = Find('?');
    return standIn;
}

const Glyph* GlyphAtlas::Find(char32_t codepoint) {
    if (!loaded_) return nullptr;
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
    if (unavailable_.count(codepoint)) return nullptr;
    // No font behind the baked glyphs: the stand-in, if it was baked.
    if (!FontReady()) return codepoint == kReplacement || codepoint == '?' ? nullptr : StandIn(codepoint);
    // Index 0 is the font's own glyph for characters it lacks.
    if (stbtt_FindGlyphIndex(font_.get(), int(codepoint)) == 0) return StandIn(codepoint);
    return Rasterise(codepoint);
}

// Called by Find for characters the font has and the table does not. The glyph is measured first,
// then its field is made and given a place in the sheet.
const Glyph* GlyphAtlas::Rasterise(char32_t codepoint) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(font_.get(), int(codepoint), &advance, &bearing);
    Glyph glyph;
    glyph.advance = advance * scale_;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    unsigned char* field = stbtt_GetCodepointSDF(font_.get(), scale_, int(codepoint), kPadding, kOnEdge,
                                                 kDistanceScale, &width, &height, &xoff, &yoff);
    // There is no field for a character without an outline, such as a space. It is stored all the
    // same, so its advance counts and it is not looked up in the font again.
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
        // The field's rows lie width bytes apart and the sheet's kSize bytes apart, hence the copy
        // row by row.
        for (int row = 0; row < height; ++row)
            std::memcpy(&texels_->data[(y + row) * kSize + x], field + row * width, width);
        stbtt_FreeSDF(field, nullptr);
        glyph.x = x;
        glyph.y = y;
        glyph.width = width;
        glyph.height = height;
        glyph.offsetX = float(xoff);
        glyph.offsetY = float(yoff);
        // With the gap below, which the texture's filtering reads beside the glyph's last row.
        changedTop_ = std::min(changedTop_, y);
        // The range only widens until TakeChanged empties it, so several new glyphs go up as one
        // band of rows.
        changedBottom_ = std::max(changedBottom_, std::min(kSize, y + rowHeight_));
    }
    return &glyphs_.emplace(codepoint, glyph).first->second;
}

// Shelf packing: glyphs left to right in rows as tall as the tallest glyph in them.
bool GlyphAtlas::Reserve(int width, int height, int& x, int& y) {
    constexpr int kGap = 1;
    // Refused before the pen moves, so a glyph too big for any row does not waste the current one.
    if (width + kGap > kSize || height + kGap > kSize) return false;
    // The gap has to fit too: with 20 texels left in the row, a width of 19 still goes in and a
    // width of 20 starts a new row. After a baked load the pen stands at kSize, so the first new
    // glyph comes here with a row height of 0 and lands just below the baked rows.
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

const uint8_t* GlyphAtlas::pixels() const {
    return texels_->data;
}

// Hands out the rows from top up to but not including bottom, and forgets them: the caller must
// upload them, as the next call will not name them again.
bool GlyphAtlas::TakeChanged(int& top, int& bottom) {
    if (changedBottom_ <= changedTop_) return false;
    top = changedTop_;
    bottom = changedBottom_;
    // The empty range is top at kSize and bottom at 0, so the next glyph's own rows replace both.
    changedTop_ = kSize;
    changedBottom_ = 0;
    return true;
}

// Call it after the rows from TakeChanged have been uploaded. Taking them already resets
// changedTop_, so nothing here would hold them back, and released pixels are gone.
void GlyphAtlas::ReleaseUploaded() {
    // Rows from the pen's on still take glyphs, and rows changed since the upload are not in the texture.
    int complete = std::min({penY_, kSize, changedTop_});
    // Without newly finished rows there is nothing to give back, so repeated calls cost no system
    // call.
    if (complete <= released_) return;
    texels_->Release(complete);
    released_ = complete;
}

} // namespace render
