// The engine's seedable random generator; one shared sequence.
#pragma once

#include <cstdint>

namespace engine::Random {
void InitState(uint32_t seed);
// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float value();
} // namespace engine::Random
