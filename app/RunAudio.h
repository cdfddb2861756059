// The run's sound output: the audio device and the sounds made for its rate, handed to the sound library.
// Any runner with a screen (the desktop window, a browser page) opens it; headless runs never do.
#pragma once

#include <memory>

#include "platform/render/AudioDevice.h"
#include "platform/services/SoundService.h"

namespace app {

// None, with one log line, where the machine has no audio output. Keep it until the run's world ends:
// the device's thread reads the mixer the library holds.
std::unique_ptr<render::AudioDevice> OpenRunAudio(services::SoundService& sound);

} // namespace app
