// Shows the frame rate of the last frame.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"

class GG_UI_FPS : public engine::Component {
  public:
    engine::Ref<engine::Text> fpsDisplay;

    void OnFrame() override;

    // At most one decimal, none when it is zero ("60", "59.9", ".5").
    static std::string FormatRate(double value);
};
