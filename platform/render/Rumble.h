// The desktop's vibration: the first game controller or haptic device SDL finds, if any. Without one every
// call does nothing.
#pragma once

#include <memory>
#include <string>

namespace render {

class Rumble {
  public:
    // None when the machine has no rumble device (the usual case on a desktop).
    static std::unique_ptr<Rumble> Open();
    ~Rumble();
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;

    // Strength 0 to 1 for `seconds`; 0 seconds stops.
    void Play(float strength, float seconds);
    const std::string& Name() const { return name_; }

  private:
    Rumble() = default;
    struct Device;
    std::unique_ptr<Device> device_;
    std::string name_;
};

} // namespace render
