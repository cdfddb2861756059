// UTF-8 to code points for the captions; a broken byte reads as U+FFFD so a bad string still draws.
#pragma once

#include <string>

namespace render {

std::u32string DecodeUtf8(const std::string& text);

} // namespace render
