#include "app/RunAudio.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/services/SoundBank.h"
#include "platform/services/SoundMixer.h"

namespace app {

std::unique_ptr<render::AudioDevice> OpenRunAudio(services::SoundService& sound) {
    std::string error;
    std::unique_ptr<render::AudioDevice> device = render::AudioDevice::Open(error);
    if (!device) {
        engine::Log::Write("sound: " + error + "; playing without sound");
        return nullptr;
    }
    auto mixer =
        std::make_shared<services::SoundMixer>(services::SoundBank::Synthesise(device->SampleRate()));
    sound.SetMixer(mixer);
    device->Start([mixer](float* out, int frames) { mixer->Mix(out, frames); });
    return device;
}

} // namespace app
