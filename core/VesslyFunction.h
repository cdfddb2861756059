// Small shared helpers: the short display form of a power number and an in-place list shuffle.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Vessly {

class VesslyFunction {
  public:
    VesslyFunction() = delete;

    // 9999 stays 9999; 12345 becomes 12.3k, 1250000 becomes 1.2M (cut, never rounded up).
    static std::string ScoreShow(float Score);

    template <class T>
    static void Shuffle(std::vector<T>& list, engine::RandomStream& random = engine::Random::Stream()) {
        int count = static_cast<int>(list.size());
        for (int k = 0; k < count - 1; ++k) {
            int j = random.Range(k, count);
            std::swap(list[k], list[j]);
        }
    }
};

} // namespace Vessly
