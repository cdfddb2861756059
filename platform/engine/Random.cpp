#include "platform/engine/Random.h"

#include "platform/engine/World.h"

namespace engine {

// 24 random bits give every float in [0, 1] on an even grid, both ends included.
float RandomStream::UnitInclusive() {
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t bits = generator_() >> 8;
    return static_cast<float>(bits) / static_cast<float>(kSteps - 1);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand rather than with std::uniform_int_distribution, whose output differs between
    // standard libraries; the same seed must give the same game everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = generator_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    float value = minInclusive + (maxInclusive - minInclusive) * UnitInclusive();
    // Rounding may step a hair past either end.
    if (minInclusive <= maxInclusive) {
        if (value < minInclusive) return minInclusive;
        if (value > maxInclusive) return maxInclusive;
    }
    return value;
}

float RandomStream::value() {
    return UnitInclusive();
}

} // namespace engine

namespace engine::Random {

RandomStream& Stream() {
    return World::Current().Local<RandomStream>();
}

void InitState(uint32_t seed) {
    Stream().Seed(seed);
}

int Range(int minInclusive, int maxExclusive) {
    return Stream().Range(minInclusive, maxExclusive);
}

float Range(float minInclusive, float maxInclusive) {
    return Stream().Range(minInclusive, maxInclusive);
}

float value() {
    return Stream().value();
}

} // namespace engine::Random
