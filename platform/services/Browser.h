// Opens web links in the device's browser. Only https addresses are opened; anything else is refused in one
// log line. Every opened link is recorded (service "browser", "open_url"); headless runs only record it,
// the window hands it to the system's browser (never through a shell).
#pragma once

#include <functional>
#include <string>

#include "platform/services/EventLog.h"

namespace services {

class Browser {
  public:
    static constexpr const char* kService = "browser";
    using Opener = std::function<void(const std::string& url)>;

    explicit Browser(EventLog& log) : log_(log) {}

    // False when refused.
    bool Open(const std::string& url);
    void SetOpener(Opener opener) { opener_ = std::move(opener); }

    static bool IsHttps(const std::string& url);

  private:
    EventLog& log_;
    Opener opener_;
};

} // namespace services
