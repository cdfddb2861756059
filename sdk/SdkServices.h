// The run's outside services, as the SDK layer reaches them. Whoever runs the frames opens them and hands
// them to the current world, where they live until the world ends (after its objects). A world without
// them (most tests) has none, and every SDK call is then a no-op.
#pragma once

#include <memory>
#include <utility>

#include "platform/engine/World.h"
#include "platform/services/Services.h"

namespace Corvane {

class SdkServices {
  public:
    static services::Services* Get() { return Held().get(); }
    static void Use(std::unique_ptr<services::Services> services) { Held() = std::move(services); }

  private:
    struct Holder {
        std::unique_ptr<services::Services> services;
    };
    static std::unique_ptr<services::Services>& Held() {
        return engine::World::Current().Local<Holder>().services;
    }
};

} // namespace Corvane
