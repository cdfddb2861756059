// Answers a drag on the spot: while the hero is dragged, a glowing ring marks the place a release would
// seat it on; a refused release flashes a red ring where the hero was let go.
#pragma once

#include "battle/Character.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace content {

class DropMarkers : public engine::Component {
  public:
    static constexpr double kRefusedSeconds = 0.6;

    engine::Ref<Character> hero;
    engine::Ref<engine::GameObject> target;  // the ring over the place a release would take
    engine::Ref<engine::GameObject> refused; // the red ring of a refused release

    void OnAfterFrame() override;

    // True while the refused ring shows for `figure`.
    static bool ShowsRefused(const Character& figure);
};

} // namespace content
