// A short white flash of a figure's body as a blow lands on it. The body's renderer shows a whitened copy
// of its colour that fades back, then gets its own material again; the copy follows the shared colour,
// so a theme change during the flash still shows.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

class HitFlash : public engine::Component {
  public:
    static constexpr float kSeconds = 0.18f;
    static constexpr float kWhite = 0.8f; // how far towards white at the start

    // Starts the flash again from full white.
    void Kick();
    bool flashing() const { return left_ > 0; }

    void OnAfterFrame() override;
    void OnDisable() override;

  private:
    void Paint();
    void Restore();

    engine::MaterialRef shared_;
    engine::MaterialRef white_;
    float left_ = 0;
};
