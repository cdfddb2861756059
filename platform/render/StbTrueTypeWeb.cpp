// The desktop links Debian's stb library; the browser builds the part the glyph atlas calls.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
