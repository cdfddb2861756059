// Coins won fly to a coin counter: they spring out around the place they were won, then one after another
// fly in an arc to the counter's coin icon, the last one landing `seconds` after the start, while the
// counter counts. The coins are images of the coin icon, children of the flight; the flight removes
// itself once the last one has landed.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class GG_UI_CoinFlight : public engine::Component {
  public:
    static constexpr int kCoins = 8;
    // Parts of the whole flight, so that the coins land over its second half whatever its length: out to
    // their places around the start, and each coin's way to the counter.
    static constexpr float kSpringPart = 0.2f;
    static constexpr float kFlyPart = 0.4f;
    static constexpr float kCoinSize = 44;
    static constexpr int kOrder = 30; // over the panels

    engine::Vec2 from;
    engine::Vec2 to;
    float toSize = 40; // the counter icon's size: a coin shrinks to it as it lands
    float seconds = 0.6f;
    std::vector<engine::Ref<engine::Image>> coins;

    // A flight of `count` coins under `parent` (screen pixels); none when there is nothing to fly.
    static GG_UI_CoinFlight* Launch(engine::Transform* parent, engine::Vec2 from, engine::Vec2 to,
                                    float toSize, float seconds, int count = kCoins);

    void OnAfterFrame() override;
    int Flying() const;
    int Landed() const { return landed_; }
    // Seconds after the start at which coin `i` of `count` lands.
    static float LandingTime(int i, int count, float seconds);
    float SpringSeconds() const { return kSpringPart * seconds; }
    float FlySeconds() const { return kFlyPart * seconds; }

  private:
    void Place(engine::Image& coin, int i, int count, float age) const;
    float age_ = 0;
    int landed_ = 0;
};
