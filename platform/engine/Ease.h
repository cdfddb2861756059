// Easing curves for tweens: each maps progress t in [0, 1] to an eased fraction, 0 at t = 0 and 1 at t = 1
// (Back and Elastic overshoot in between).
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    InExpo,
    OutExpo,
    InOutExpo,
};

// Every tween starts with this ease unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` is clamped to [0, 1].
float Evaluate(Ease ease, float t);

} // namespace engine
