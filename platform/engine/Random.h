// The engine's seedable random generator. Each world has its own stream, so one run never draws from
// another's; a tool that must not disturb the game's draws (the level generator) keeps a stream of its own.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
  public:
    // A fixed default seed keeps unseeded runs repeatable too.
    static constexpr uint32_t kDefaultSeed = 5489u;

    explicit RandomStream(uint32_t seed = kDefaultSeed) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float value();

  private:
    float UnitInclusive();
    std::mt19937 generator_;
};

} // namespace engine

namespace engine::Random {
// The current world's stream; the functions below draw from it.
RandomStream& Stream();
void InitState(uint32_t seed);
int Range(int minInclusive, int maxExclusive);
float Range(float minInclusive, float maxInclusive);
float value();
} // namespace engine::Random
