// The services hub the SDK layer talks to, one per world. Whoever runs the frames and opened the hub (the
// runner, a test) attaches it, and detaches it before the hub goes; with none attached every SDK call of
// the layer is a quiet no-op, as a build without the SDKs would be.
#pragma once

#include "platform/services/Services.h"

namespace Corvane {

class SdkServices {
  public:
    SdkServices() = delete;

    // The attached hub, or none.
    static services::Services* Hub();
    static void Attach(services::Services* hub);
};

} // namespace Corvane
