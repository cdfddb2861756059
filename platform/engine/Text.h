/*
 * Plain data for a text widget: the string and its look, white, centred and size 36 by default.
 */
#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Widget.h"

namespace engine {

class Text : public Widget {
  public:
    enum class Align { Left, Center, Right };
    std::string text;
    Color color = Color::White();
    float fontSize = 36;
    Align align = Align::Center;
};

} // namespace engine
