// The stb functions of the glyph atlas and the PNG files, forwarded to libstb opened on the first call:
// only a window or a screenshot draws text or writes pictures, so a headless run never maps it.
// A browser build links the browser's own GL and no SDL or stb library: nothing to forward there.
#ifndef __EMSCRIPTEN__

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include "platform/engine/SharedLibrary.h"
#include "platform/render/ForwardedFunction.h"

namespace {

// Out of line: every function below shares this one copy.
[[gnu::noinline]] void* StbSymbol(const char* name) {
    static engine::SharedLibrary library{"libstb.so.0", "libstb.so"};
    return library.Require(name);
}

} // namespace

#define FORWARD(result, name, params, args) FLOORFALL_FORWARD(StbSymbol, result, name, params, args)

FORWARD(const char*, stbi_failure_reason, (), ())
FORWARD(void, stbi_image_free, (void* retval_from_stbi_load), (retval_from_stbi_load))
FORWARD(stbi_uc*, stbi_load, (char const* filename, int* x, int* y, int* comp, int req_comp),
        (filename, x, y, comp, req_comp))
FORWARD(int, stbi_write_png,
        (char const* filename, int x, int y, int comp, const void* data, int stride_bytes),
        (filename, x, y, comp, data, stride_bytes))
FORWARD(int, stbtt_FindGlyphIndex, (const stbtt_fontinfo* info, int unicode_codepoint),
        (info, unicode_codepoint))
FORWARD(void, stbtt_FreeSDF, (unsigned char* bitmap, void* userdata), (bitmap, userdata))
FORWARD(void, stbtt_GetCodepointHMetrics,
        (const stbtt_fontinfo* info, int codepoint, int* advanceWidth, int* leftSideBearing),
        (info, codepoint, advanceWidth, leftSideBearing))
FORWARD(unsigned char*, stbtt_GetCodepointSDF,
        (const stbtt_fontinfo* info, float scale, int codepoint, int padding, unsigned char onedge_value,
         float pixel_dist_scale, int* width, int* height, int* xoff, int* yoff),
        (info, scale, codepoint, padding, onedge_value, pixel_dist_scale, width, height, xoff, yoff))
FORWARD(int, stbtt_GetFontOffsetForIndex, (const unsigned char* data, int index), (data, index))
FORWARD(void, stbtt_GetFontVMetrics, (const stbtt_fontinfo* info, int* ascent, int* descent, int* lineGap),
        (info, ascent, descent, lineGap))
FORWARD(int, stbtt_InitFont, (stbtt_fontinfo * info, const unsigned char* data, int offset),
        (info, data, offset))
FORWARD(float, stbtt_ScaleForMappingEmToPixels, (const stbtt_fontinfo* info, float pixels), (info, pixels))

#endif
