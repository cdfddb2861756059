// The run's sound output: the audio device and the sounds made for its rate, handed to the sound library.
// Any runner with a screen (the desktop window, a browser page) opens it; headless runs never do.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "platform/render/AudioDevice.h"
#include "platform/services/SoundService.h"

namespace services {
class SoundMixer;
}

namespace app {

// Opened once the first frame shows. On the desktop a thread of its own opens the device and makes the
// sounds while the frames go on: a sound server can take a tenth of a second to answer (or to say there
// is none), the sounds some 12 ms. The browser has no threads: there both happen at once.
class RunAudio {
  public:
    RunAudio() = default;
    // Waits for the opening to end, then closes the device: its thread reads the mixer the library holds,
    // so the owner keeps this until the run's world ends.
    ~RunAudio();
    RunAudio(const RunAudio&) = delete;
    RunAudio& operator=(const RunAudio&) = delete;

    // Starts opening the device; later calls do nothing.
    void Open();
    // Once the device is open, hands `sound` the mixer and starts playing; where the machine has no audio
    // output, logs one line and plays on silently. Call it each frame on the game's thread.
    void Poll(services::SoundService& sound);
    // Silences what plays, or lets it be heard again, without touching the game's own sound settings.
    void SetMuted(bool muted);

  private:
    struct Opened {
        std::unique_ptr<render::AudioDevice> device;
        std::shared_ptr<services::SoundMixer> mixer;
        std::string error;
    };
    static Opened OpenDevice();
    void Hand(Opened opened, services::SoundService& sound);

    bool asked_ = false;
    std::future<Opened> opening_;
    std::unique_ptr<render::AudioDevice> device_;
    std::shared_ptr<services::SoundMixer> mixer_;
};

} // namespace app
