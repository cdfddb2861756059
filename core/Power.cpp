#include "core/Power.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t AddPowers(int64_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(a + b, lo, hi));
}

int32_t PowerFromFloat(float value, int32_t whenNotANumber) {
    if (std::isnan(value)) return whenNotANumber;
    // 2^31 is exact in a float; anything at or past it does not fit.
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
