// Glyphs of the CJK font rasterised as signed distance fields into one 8-bit atlas, so one texture serves
// every font size and gives the labels their outline. The build bakes the characters the game uses into
// a glyph file (Save), which a start loads in one read (LoadBaked); any other character the scene shows
// is rasterised from the font the first time it is asked for, the font mapped only then. Without a glyph
// file, ASCII and the captions' characters are rasterised at load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct stbtt_fontinfo;

namespace render {

struct Glyph {
    // Rectangle in the atlas, in texels; empty for a blank glyph such as the space.
    int x = 0, y = 0, width = 0, height = 0;
    // From the pen on the baseline to the bitmap's top left, and the pen's advance, in base pixels.
    float offsetX = 0, offsetY = 0, advance = 0;
};

class GlyphAtlas {
  public:
    static constexpr int kSize = 1024;
    static constexpr float kBasePixels = 40; // em size the glyphs are rasterised at
    static constexpr int kPadding = 6;       // texels of distance field around each glyph
    // Characters the captions use besides ASCII.
    static constexpr const char* kCaptionCharacters = "关卡获取×";

    GlyphAtlas();
    ~GlyphAtlas();

    // On failure `error` is one line naming the file; the atlas then stays empty and text is not drawn.
    bool Load(const std::string& fontPath, std::string& error);
    // The glyphs of a glyph file; characters not in it come from `fontPath` (empty: none, they show as
    // the replacement glyph). On failure `error` is one line naming the file and the atlas stays empty.
    bool LoadBaked(const std::string& glyphPath, const std::string& fontPath, std::string& error);
    // The same for measuring text, never drawing it: the baked texels are left in the file.
    bool LoadBakedMeasures(const std::string& glyphPath, const std::string& fontPath, std::string& error);
    // Writes the glyphs added so far as a glyph file.
    bool Save(const std::string& path, std::string& error) const;
    bool loaded() const { return loaded_; }

    // The glyph, added on first use; the replacement glyph when the font lacks it; nullptr when nothing
    // can be drawn for it (no font, or the atlas is full).
    const Glyph* Find(char32_t codepoint);

    // Line metrics in base pixels.
    float ascent() const { return ascent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // kSize rows of kSize texels.
    const uint8_t* pixels() const;
    // The rows [top, bottom) written since the last call, which the texture must take again; false when
    // none were.
    bool TakeChanged(int& top, int& bottom);
    // The rows above the one glyphs are still added to are in the texture for good: their pixels are
    // given back to the system and read as zero from then on, so a baked atlas keeps none. Save refuses
    // an atlas after this.
    void ReleaseUploaded();

  private:
    bool OpenFont(const std::string& fontPath, std::string& error);
    bool ReadBaked(std::string_view text, const std::string& glyphPath, const std::string& fontPath,
                   bool withTexels, std::string& error);
    // The font of a baked atlas, opened on the first character the glyph file lacks.
    bool FontReady();
    const Glyph* StandIn(char32_t codepoint);
    const Glyph* Rasterise(char32_t codepoint);
    bool Reserve(int width, int height, int& x, int& y);

    struct MappedFont;
    std::unique_ptr<MappedFont> fontData_; // the file mapped, not read: only the glyphs used are paged in
    std::unique_ptr<stbtt_fontinfo> font_;
    std::string fontPath_; // the font still to open for a baked atlas; empty once tried
    bool fontOpen_ = false;
    bool loaded_ = false;
    float scale_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<char32_t, bool> unavailable_;
    // The texels, zero where no glyph is: a page costs memory only once a glyph is written to it.
    struct Texels;
    std::unique_ptr<Texels> texels_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
    int changedTop_ = kSize, changedBottom_ = 0; // rows written since the last TakeChanged
    int released_ = 0;                           // rows given back
    bool reportedFull_ = false;
};

} // namespace render
