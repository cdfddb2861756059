/*
 * Converts between slider values and screen x, clamped to the track's ends. An empty range maps to
 * the left edge, a track without width to minValue.
 */
#include "platform/engine/Slider.h"

#include <algorithm>

namespace engine {

float Slider::TrackX(float v) const {
    float span = maxValue - minValue;
    float t = span > 0 ? std::clamp((v - minValue) / span, 0.0f, 1.0f) : 0;
    return ScreenCenter().x - size.x / 2 + t * size.x;
}

float Slider::ValueAt(float screenX) const {
    float left = ScreenCenter().x - size.x / 2;
    float t = size.x > 0 ? std::clamp((screenX - left) / size.x, 0.0f, 1.0f) : 0;
    return minValue + t * (maxValue - minValue);
}

} // namespace engine
