/*
 * Opens the audio device once, away from the game's thread where there are threads, and passes the
 * result through a future that Poll checks without blocking. Hand then shares one mixer between
 * the sound service, this object and the device's callback. Open comes first, then Poll each
 * frame.
 */
#include "app/RunAudio.h"

#include <chrono>
#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/services/SoundBank.h"
#include "platform/services/SoundMixer.h"

namespace app {

RunAudio::~RunAudio() {
    if (opening_.valid()) opening_.wait();
    device_.reset();
}

RunAudio::Opened RunAudio::OpenDevice() {
    Opened opened;
    opened.device = render::AudioDevice::Open(opened.error);
    if (opened.device)
        opened.mixer = std::make_shared<services::SoundMixer>(
            services::SoundBank::Synthesise(opened.device->SampleRate()));
    return opened;
}

void RunAudio::Open() {
    if (asked_) return;
    asked_ = true;
#ifdef __EMSCRIPTEN__
    std::promise<Opened> now;
    // The future is ready at once, so Poll needs no case of its own for the browser.
    now.set_value(OpenDevice());
    opening_ = now.get_future();
#else
    opening_ = std::async(std::launch::async, [] {
        Opened opened = OpenDevice();
        render::AudioDevice::LeaveThread();
        return opened;
    });
#endif
}

void RunAudio::Poll(services::SoundService& sound) {
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() leaves the future invalid, so later polls return early and the hand-over happens once.
    Hand(opening_.get(), sound);
}

void RunAudio::Hand(Opened opened, services::SoundService& sound) {
    if (!opened.device) {
        engine::Log::Problem("sound: " + opened.error + "; playing without sound");
        return;
    }
    device_ = std::move(opened.device);
    std::shared_ptr<services::SoundMixer> mixer = std::move(opened.mixer);
    mixer_ = mixer;
    sound.SetMixer(mixer);
    device_->Start([mixer](float* out, int frames) { mixer->Mix(out, frames); });
}

void RunAudio::SetMuted(bool muted) {
    if (mixer_) mixer_->SetMuted(muted);
}

} // namespace app
