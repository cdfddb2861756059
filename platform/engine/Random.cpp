#include "platform/engine/Random.h"

#include <random>

namespace engine::Random {
namespace {

// A fixed default seed keeps unseeded runs repeatable too.
constexpr uint32_t kDefaultSeed = 5489u;

// Never destroyed, so objects torn down at exit may still draw from it.
std::mt19937& Generator() {
    static std::mt19937* generator = new std::mt19937(kDefaultSeed);
    return *generator;
}

// 24 random bits give every float in [0, 1] on an even grid, both ends included.
float UnitInclusive() {
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t bits = Generator()() >> 8;
    return static_cast<float>(bits) / static_cast<float>(kSteps - 1);
}

} // namespace

void InitState(uint32_t seed) {
    Generator().seed(seed);
}

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand rather than with std::uniform_int_distribution, whose output differs between
    // standard libraries; the same seed must give the same game everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = Generator()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float Range(float minInclusive, float maxInclusive) {
    float value = minInclusive + (maxInclusive - minInclusive) * UnitInclusive();
    // Rounding may step a hair past either end.
    if (minInclusive <= maxInclusive) {
        if (value < minInclusive) return minInclusive;
        if (value > maxInclusive) return maxInclusive;
    }
    return value;
}

float value() {
    return UnitInclusive();
}

} // namespace engine::Random
