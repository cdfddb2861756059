// The run's outside services, as the SDK layer reaches them. Whoever runs the frames opens them and hands
// them over here; a run without them (most tests) gets none, and every SDK call is then a no-op.
#pragma once

#include "platform/services/Services.h"

namespace Corvane {

class SdkServices {
  public:
    static services::Services* Get() { return current_; }
    // The caller keeps `services` alive until it hands over null (or another run's).
    static void Use(services::Services* services) { current_ = services; }

  private:
    static inline services::Services* current_ = nullptr;
};

} // namespace Corvane
