// The run's outside services, open for as long as the session lives: handed to the SDK layer, pumped
// once a frame before the frame's components run, and the network setting mirrored in the device's
// reachability. Closing the session takes all of that back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/Services.h"

namespace app {

class ServiceSession {
  public:
    // Settings from `dataDir`'s services.json and the --service values, creatives from the game's data
    // folder. On bad input returns null with one line in *error.
    static std::unique_ptr<ServiceSession>
    Open(const std::string& dataDir, const std::vector<std::string>& overrides, std::string* error);
    explicit ServiceSession(std::unique_ptr<services::Services> services);
    ~ServiceSession();
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    services::Services& Services() { return *services_; }

  private:
    std::unique_ptr<services::Services> services_;
};

} // namespace app
