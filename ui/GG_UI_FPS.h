// Shows the frame rate of the last frame, while the debug menu has it switched on (off at start: the
// player never sees it).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Text.h"

class GG_UI_FPS : public engine::Component {
  public:
    engine::Ref<engine::Text> fpsDisplay;

    void OnFrame() override;

    // For the rest of the run, in every level scene.
    static bool Shown();
    static void SetShown(bool shown);

    // At most one decimal, none when it is zero ("60", "59.9", ".5").
    static std::string FormatRate(double value);
};
