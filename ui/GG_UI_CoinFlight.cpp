/*
 * Moves a handful of coin images along paths that depend only on the flight's age. Launch builds
 * the flight object with its coins as children; then OnAfterFrame adds the frame's time and has
 * Place work out each coin's position and size afresh. LandingTime sets the schedule, and a coin's
 * departure is counted back from its landing. When the age reaches the last landing, the flight
 * destroys its own object.
 */
#include "ui/GG_UI_CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"

namespace {

// Where coin `i` springs out to around the start: a sunflower spiral, so no two coins cover each other.
engine::Vec2 Scatter(int i) {
    // The golden angle in radians, about 137.5 degrees. The distance runs through 36, 45, 54 and
    // 63, so coins 0 and 4 share one but lie about 190 degrees apart.
    float angle = 2.3999632f * static_cast<float>(i);
    float reach = 36 + 9 * static_cast<float>(i % 4);
    return {std::cos(angle) * reach, std::sin(angle) * reach};
}

// Coins won at the screen's edge spring out inwards.
engine::Vec2 OnScreen(engine::Vec2 p) {
    // std::clamp needs its lower bound not above the upper, so the screen must be at least 60
    // pixels each way.
    constexpr float kMargin = 30;
    float w = static_cast<float>(engine::Camera::screenWidth());
    float h = static_cast<float>(engine::Camera::screenHeight());
    return {std::clamp(p.x, kMargin, w - kMargin), std::clamp(p.y, kMargin, h - kMargin)};
}

engine::Vec2 Lerp(engine::Vec2 a, engine::Vec2 b, float t) {
    return a + (b - a) * t;
}

} // namespace

GG_UI_CoinFlight* GG_UI_CoinFlight::Launch(engine::Transform* parent, engine::Vec2 from, engine::Vec2 to,
                                           float toSize, float seconds, int count) {
    if (count <= 0) return nullptr;
    engine::GameObject* object = engine::CreateObject("CoinFlight", parent);
    auto* flight = object->AddComponent<GG_UI_CoinFlight>();
    flight->from = from;
    flight->to = to;
    flight->toSize = toSize;
    // The floor keeps SpringSeconds and FlySeconds above zero, as Place divides by both.
    flight->seconds = std::max(seconds, 0.1f);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* coinObject = engine::CreateObject("FlyingCoin", object->transform());
        auto* coin = coinObject->AddComponent<engine::Image>();
        coin->sprite = "icon:coin";
        coin->order = kOrder;
        // Placed at age 0, so the coin already sits on the start point at half size before the
        // first update.
        flight->Place(*coin, i, count, 0);
        flight->coins.push_back(coin);
    }
    return flight;
}

// Spreads the landings evenly from 60% of the time to its end. With 0.5 seconds and 8 coins the
// first lands at 0.3, the last at 0.5, and the others about 0.029 apart.
float GG_UI_CoinFlight::LandingTime(int i, int count, float seconds) {
    float first = (kSpringPart + kFlyPart) * seconds;
    // A lone coin lands at the very end; this also keeps count - 1 from being a zero divisor
    // below.
    if (count <= 1) return seconds;
    return first + (seconds - first) * static_cast<float>(i) / static_cast<float>(count - 1);
}

void GG_UI_CoinFlight::Place(engine::Image& coin, int i, int count, float age) const {
    float lands = LandingTime(i, count, seconds);
    // The earliest departure is at 0.6 - 0.4 = 0.2 of the time, just when the spring part ends.
    // Later coins wait at their scattered place.
    float leaves = lands - FlySeconds();
    engine::Vec2 out = OnScreen(from + Scatter(i));
    if (age < leaves) {
        // OutBack shoots a little past the place and settles back, while the size grows evenly
        // from 22 to 44.
        float t = engine::Evaluate(engine::Ease::OutBack, std::min(1.0f, age / SpringSeconds()));
        coin.center = Lerp(from, out, t);
        coin.size = engine::Vec2{1, 1} * kCoinSize * (0.5f + 0.5f * std::min(1.0f, age / SpringSeconds()));
        return;
    }
    // An arc over the straight way, faster as it nears the counter.
    float t = engine::Evaluate(engine::Ease::InQuad, std::min(1.0f, (age - leaves) / FlySeconds()));
    // The control point of a quadratic curve, which pulls the path aside without being touched:
    // halfway along, the coin is off the straight line by half of this offset, (-40, -30).
    engine::Vec2 bend = Lerp(out, to, 0.5f) + engine::Vec2{-80, -60};
    coin.center = Lerp(Lerp(out, bend, t), Lerp(bend, to, t), t);
    float size = kCoinSize + (toSize - kCoinSize) * t;
    coin.size = {size, size};
}

void GG_UI_CoinFlight::OnAfterFrame() {
    age_ += engine::Time::deltaTime();
    int count = static_cast<int>(coins.size());
    landed_ = 0;
    for (int i = 0; i < count; ++i) {
        engine::Image* coin = coins[size_t(i)].get();
        bool arrived = age_ >= LandingTime(i, count, seconds);
        // Counted by time before the coin itself is looked at, so a coin that is already gone
        // cannot keep the flight alive.
        if (arrived) ++landed_;
        if (!coin) continue;
        if (arrived) {
            if (coin->gameObject()->activeSelf()) coin->gameObject()->SetActive(false);
            continue;
        }
        Place(*coin, i, count, age_);
    }
    if (landed_ >= count) engine::Destroy(gameObject());
}

// Before the first update this is the full number of coins, as none has been counted as landed.
int GG_UI_CoinFlight::Flying() const {
    return static_cast<int>(coins.size()) - landed_;
}
