// The haptics library: presets, a constant pattern and stop. Every request is recorded (service "haptics",
// the preset's name); where the window found a rumble device, it plays there too.
#pragma once

#include <functional>
#include <string>

#include "platform/services/EventLog.h"

namespace services {

// What a rumble device is asked to play: strength 0 to 1 for `seconds`; 0 seconds stops it.
struct HapticPattern {
    float strength = 0;
    float seconds = 0;
};

class HapticsService {
  public:
    static constexpr const char* kService = "haptics";
    using Device = std::function<void(const HapticPattern&)>;

    explicit HapticsService(EventLog& log) : log_(log) {}

    // "heavy_impact", "success", ...; "none" is recorded and plays nothing.
    void PlayPreset(const std::string& preset);
    void PlayConstant(float amplitude, float frequency, float duration);
    void Stop();

    // The window's rumble device; none in headless runs.
    void SetDevice(Device device) { device_ = std::move(device); }

    // How a preset feels on a plain rumble device; an unknown name plays as a light impact.
    static HapticPattern PatternOf(const std::string& preset);

  private:
    void Play(const HapticPattern& pattern);

    EventLog& log_;
    Device device_;
};

} // namespace services
