// How the lines of a caption sit in its rectangle. Apart from Text, so that laying text out needs no
// component.
#pragma once

namespace engine {

enum class TextAlign { Left, Center, Right };

} // namespace engine
