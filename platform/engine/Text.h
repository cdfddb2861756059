/*
 * A widget that holds a caption as plain data; it starts white and centred, at size 36.
 */
#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/TextAlign.h"
#include "platform/engine/Widget.h"

namespace engine {

class Text : public Widget {
  public:
    using Align = TextAlign;
    std::string text;
    Color color = Color::White();
    float fontSize = 36;
    Align align = Align::Center;
};

} // namespace engine
