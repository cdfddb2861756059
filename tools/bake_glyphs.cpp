// Bakes the glyph file the game loads at start: ASCII, the replacement glyph and every other character
// found in the given text files and folders (the game's sources and data), rasterised from the font.
//   floorfall_bake_glyphs FONT OUT PATH...
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/engine/Untrusted.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Utf8.h"

namespace {

namespace fs = std::filesystem;

constexpr char32_t kReplacement = 0xFFFD;
constexpr size_t kMaxTextBytes = 16u << 20;

bool IsText(const fs::path& path) {
    for (const char* kind : {".cpp", ".h", ".json", ".csv", ".txt"})
        if (path.extension() == kind) return true;
    return false;
}

// The characters beyond ASCII in one file; a byte that is not UTF-8 adds only the replacement glyph.
bool Collect(const fs::path& path, std::set<char32_t>& characters) {
    std::string text, error;
    if (!engine::ReadFileAtMost(path.string(), kMaxTextBytes, text, error)) {
        std::fprintf(stderr, "bake_glyphs: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    for (char32_t c : render::DecodeUtf8(text))
        if (c > 126) characters.insert(c);
    return true;
}

bool CollectAll(const fs::path& path, std::set<char32_t>& characters) {
    if (!fs::is_directory(path)) return Collect(path, characters);
    bool ok = true;
    for (const auto& entry : fs::recursive_directory_iterator(path))
        if (entry.is_regular_file() && IsText(entry.path())) ok = Collect(entry.path(), characters) && ok;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: floorfall_bake_glyphs FONT OUT PATH...\n");
        return 2;
    }
    std::set<char32_t> characters = {kReplacement};
    for (int i = 3; i < argc; ++i)
        if (!CollectAll(argv[i], characters)) return 1;

    render::GlyphAtlas atlas;
    std::string error;
    if (!atlas.Load(argv[1], error)) {
        std::fprintf(stderr, "bake_glyphs: %s\n", error.c_str());
        return 1;
    }
    for (char32_t c : characters)
        atlas.Find(c);
    if (!atlas.Save(argv[2], error)) {
        std::fprintf(stderr, "bake_glyphs: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
