/*
 * Opens SDL's default audio output and lets its callback pull mono float samples from a source.
 * Open leaves the device paused; Start installs the source and unpauses it. SDL holds the object's
 * raw address from Open on, so the object must stay in place until its destructor closes the
 * device.
 */
#include "platform/render/AudioDevice.h"

#include <SDL.h>

#include <cstring>

namespace render {
namespace {

constexpr int kPreferredRate = 48000;
// About 21 ms at 48 kHz: short enough that a tap is heard at once, long enough not to starve.
constexpr Uint16 kBufferFrames = 1024;

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = kPreferredRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &AudioDevice::Callback;
    wanted.userdata = device.get();
    SDL_AudioSpec got{};
    // The rate may differ (the sounds are made for it); SDL converts format and channels.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->device_ == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->rate_ = got.freq;
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL may return null here, which a std::string cannot be built from.
    device->driver_ = driver ? driver : "";
    return device;
}

void AudioDevice::LeaveThread() {
    SDL_TLSCleanup();
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(Source source) {
    // The lock keeps the callback from running while the function it calls is being replaced.
    SDL_LockAudioDevice(device_);
    source_ = std::move(source);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // One channel makes a frame one float: 4096 bytes are 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(float));
    if (!device->source_) {
        // Calling an empty std::function would throw, so zeros, which are silence, go out instead.
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    device->source_(reinterpret_cast<float*>(stream), frames);
}

} // namespace render
