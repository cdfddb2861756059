// One line of text over the level, on a dark pill, that teaches while the player plays. It goes where it
// covers no figure, label or floor in view: just under the level bar, or else just over the banner. A panel
// opened over the level hides it until the panel closes.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

class GG_UI_Caption : public engine::Component {
  public:
    static constexpr float kHeight = 56;
    // The level bar and its progress dots end above this; the banner's strip begins below kLowest.
    static constexpr float kHighest = 212;
    static constexpr float kLowest = 1172;
    // Room kept between the pill and what it must not cover.
    static constexpr float kMargin = 12;

    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> pill;

    void OnAfterFrame() override;

    // Shows `line` where it is clear of the level in view; an empty line hides the caption.
    void Show(const std::string& line);
    void Hide();
    // Up, and not under a panel.
    bool Shown() const;
    // The line shown, or "" while hidden.
    std::string ShownText() const;

    // The pill's middle for content spanning [top, bottom] on the screen (nothing in view: top > bottom).
    static float ClearMiddle(float top, float bottom);

  private:
    void PlaceAt(float middle);
};
