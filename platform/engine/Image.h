#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

namespace engine {

class Image : public Widget {
  public:
    Color color = Color::White();
    std::string sprite;
    // Part of the image shown, left to right, for bars.
    float fillAmount = 1;
    // Corner radius in pixels; half the smaller side makes a pill or a disc.
    float radius = 0;
};

} // namespace engine
