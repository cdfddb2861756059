// The glyph file the build bakes: what a start loads in place of rasterising from the font.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Untrusted.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"

namespace {

namespace fs = std::filesystem;

// Every test starts from a freshly written glyph file and the atlas it was saved from, which
// serves as the reference. A test may therefore damage the file without affecting the next one.
class GlyphFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // Without the font there is nothing to compare with, so the test is skipped, not failed.
        if (!font.Load(render::kDefaultFontPath, error)) GTEST_SKIP() << error;
        // As the build bakes it: the replacement glyph among the others.
        font.Find(U'…');
        // Find is called for its effect: it puts the glyph in the atlas, so it has to come before
        // Save.
        font.Find(0xFFFD);
        ASSERT_TRUE(font.Save(path.string(), error)) << error;
    }
    void TearDown() override { fs::remove(path); }

    render::GlyphAtlas font;
    fs::path path = fs::temp_directory_path() / ("glyph-file-" + std::to_string(::getpid()));
};

// The place in the atlas is compared along with the measures. Equality is exact because a baked
// glyph must come back unchanged, not merely close.
bool SameGlyph(const render::Glyph& a, const render::Glyph& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.offsetX == b.offsetX &&
           a.offsetY == b.offsetY && a.advance == b.advance;
}

TEST_F(GlyphFile, LoadsTheSameGlyphsAndPixelsWithoutTheFont) {
    render::GlyphAtlas baked;
    std::string error;
    ASSERT_TRUE(baked.LoadBaked(path.string(), "", error)) << error;
    // One byte per texel over the whole square, so a stray texel outside any glyph fails too.
    EXPECT_EQ(std::memcmp(baked.pixels(), font.pixels(),
                          size_t(render::GlyphAtlas::kSize) * render::GlyphAtlas::kSize),
              0);
    EXPECT_EQ(baked.lineHeight(), font.lineHeight());
    // A UTF-32 string yields one whole character per step, where the bytes of a UTF-8 one would
    // split the Chinese characters.
    for (char32_t c : std::u32string(U"PLAY 关卡获取×…09"))
        EXPECT_TRUE(SameGlyph(*baked.Find(c), *font.Find(c))) << uint32_t(c);
    // Text lays out exactly as from the font.
    render::TextRequest caption{"关卡------ 1", 36, engine::TextAlign::Center, {360, 90}, {640, 70}};
    EXPECT_EQ(render::LayoutText(baked, caption).width, render::LayoutText(font, caption).width);
    // Without a font, a character that was not baked shows as the stand-in.
    EXPECT_EQ(baked.Find(U'雪'), baked.Find(0xFFFD));
}

TEST_F(GlyphFile, ACharacterNotBakedComesFromTheFont) {
    render::GlyphAtlas baked;
    std::string error;
    ASSERT_TRUE(baked.LoadBaked(path.string(), render::kDefaultFontPath, error)) << error;
    const render::Glyph* snow = baked.Find(U'雪');
    ASSERT_NE(snow, nullptr);
    EXPECT_NE(snow, baked.Find(0xFFFD));
    // Checked after the new glyph went in, since adding it is what could have moved the others.
    EXPECT_TRUE(SameGlyph(*baked.Find('A'), *font.Find('A'))) << "the baked glyphs stay where they were";
    EXPECT_GT(snow->width, 0);
}

// A run's dumps measure labels they never draw: the glyphs' places, none of their texels.
TEST_F(GlyphFile, MeasuresAsTheBakedAtlasWithoutKeepingItsTexels) {
    render::GlyphAtlas measures;
    std::string error;
    ASSERT_TRUE(measures.LoadBakedMeasures(path.string(), "", error)) << error;
    EXPECT_EQ(measures.lineHeight(), font.lineHeight());
    for (char32_t c : std::u32string(U"PLAY 关卡获取×…09"))
        EXPECT_TRUE(SameGlyph(*measures.Find(c), *font.Find(c))) << uint32_t(c);
    render::TextRequest caption{"关卡------ 1", 36, engine::TextAlign::Center, {360, 90}, {640, 70}};
    EXPECT_EQ(render::LayoutText(measures, caption).width, render::LayoutText(font, caption).width);
    int top = -1, bottom = -1;
    // TakeChanged reports whether there are rows to upload, so false means that nothing was
    // written to the pixels.
    EXPECT_FALSE(measures.TakeChanged(top, bottom)) << "texels to upload where none were read";
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // mincore fills one byte per page, and the division counts only whole pages.
    std::vector<unsigned char> resident(size_t(render::GlyphAtlas::kSize) * render::GlyphAtlas::kSize / page);
    // mincore refuses an address that is not on a page boundary, so this also relies on the atlas
    // pixels starting on one. It only asks about the pages; reading the pixels here could bring
    // them into memory and spoil the count.
    ASSERT_EQ(mincore(const_cast<uint8_t*>(measures.pixels()), resident.size() * page, resident.data()), 0);
    // The lowest bit of each byte tells whether that page is in memory; the other bits are not
    // defined for use.
    EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [](unsigned char p) { return p & 1; }), 0)
        << "the baked texels were copied";

    std::string text;
    ASSERT_TRUE(engine::ReadFileAtMost(path.string(), 16u << 20, text, error)) << error;
    // One byte less is the smallest cut, and the measures must notice it even though they keep no
    // texels.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() - 1);
    render::GlyphAtlas cut;
    EXPECT_FALSE(cut.LoadBakedMeasures(path.string(), "", error));
    EXPECT_EQ(error, path.string() + ": cut short or damaged; text is not drawn");
    EXPECT_FALSE(cut.LoadBakedMeasures(path.string() + ".missing", "", error));
    EXPECT_EQ(error,
              path.string() + ".missing: cannot read it, or larger than a glyph file; text is not measured");
}

TEST_F(GlyphFile, ADamagedFileIsRefusedWithOneLineNamingIt) {
    std::string text, error;
    // The good text is read once, before the loop, because each case overwrites the file.
    ASSERT_TRUE(engine::ReadFileAtMost(path.string(), 16u << 20, text, error)) << error;
    struct Case {
        std::string text;
        std::string problem;
    };
    // Half the file and one byte too many both fail as damage, while three bytes put in front
    // spoil the beginning, by which the file is recognised.
    for (const Case& c : {Case{text.substr(0, text.size() / 2), "cut short or damaged"},
                          Case{text + "x", "cut short or damaged"}, Case{"PNG" + text, "not a glyph file"}}) {
        // An output stream opened without app or in empties the file first, so no tail of a longer
        // case is left behind a shorter one.
        std::ofstream(path, std::ios::binary) << c.text;
        render::GlyphAtlas baked;
        EXPECT_FALSE(baked.LoadBaked(path.string(), "", error));
        EXPECT_EQ(error, path.string() + ": " + c.problem + "; text is not drawn");
        EXPECT_FALSE(baked.loaded());
        EXPECT_EQ(baked.Find('A'), nullptr);
    }
}

} // namespace

// The texture takes only the rows that changed, and the atlas then keeps no copy of the rows that are done.
TEST_F(GlyphFile, HandsOnlyTheChangedRowsAndGivesBackThoseUploaded) {
    render::GlyphAtlas baked;
    std::string error;
    ASSERT_TRUE(baked.LoadBaked(path.string(), render::kDefaultFontPath, error)) << error;
    // A copy, not a reference: it must keep the values from before the later glyph is added.
    const render::Glyph a = *baked.Find('A');
    int top = -1, bottom = -1;
    ASSERT_TRUE(baked.TakeChanged(top, bottom));
    EXPECT_EQ(top, 0);
    EXPECT_GE(bottom, a.y + a.height);
    // Taking the rows also marks them as handed over, so a second call finds none.
    EXPECT_FALSE(baked.TakeChanged(top, bottom)) << "nothing changed since";

    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // The same pointer is read again after the release and after a new glyph, so the buffer has to
    // stay at one address.
    const uint8_t* pixels = baked.pixels();
    auto residentPages = [&](int rows) {
        // Rounding down leaves out a last page shared with rows below, which may rightly stay in
        // memory.
        size_t pages = size_t(rows) * render::GlyphAtlas::kSize / page;
        std::vector<unsigned char> resident(pages);
        EXPECT_EQ(mincore(const_cast<uint8_t*>(pixels), pages * page, resident.data()), 0);
        return std::count_if(resident.begin(), resident.end(), [](unsigned char p) { return p & 1; });
    };
    // Without this the zero after the release would prove nothing.
    EXPECT_GT(residentPages(bottom), 0);
    baked.ReleaseUploaded();
    EXPECT_EQ(residentPages(bottom), 0) << "the baked rows are still kept after their upload";
    // With the released texels gone, the atlas can no longer be written out as a whole file.
    EXPECT_FALSE(baked.Save(path.string() + ".again", error));

    // A glyph rasterised later lands below and is handed on its own.
    const render::Glyph* snow = baked.Find(U'雪');
    ASSERT_NE(snow, nullptr);
    int snowTop = -1, snowBottom = -1;
    ASSERT_TRUE(baked.TakeChanged(snowTop, snowBottom));
    // The new range may share one row with the old one, but no more, so finished rows are not
    // uploaded again.
    EXPECT_GE(snowTop, bottom - 1);
    EXPECT_LE(snowTop, snow->y);
    // The bottom is one past the last row: a glyph at y 100 with height 30 fills rows 100 to 129,
    // so the bottom must be at least 130.
    EXPECT_GT(snowBottom, snow->y + snow->height - 1);
    uint8_t peak = 0;
    for (int row = snow->y; row < snow->y + snow->height; ++row)
        for (int x = snow->x; x < snow->x + snow->width; ++x)
            peak = std::max(peak, pixels[size_t(row) * render::GlyphAtlas::kSize + size_t(x)]);
    EXPECT_GT(peak, 128) << "the new glyph's field is in the pixels handed";
    EXPECT_TRUE(SameGlyph(*baked.Find('A'), a)) << "the baked glyphs stay where they were";
}
