// The SDL2 audio driver: one mono float output fed by a callback on SDL's audio thread. Portable SDL2 audio
// only, so a browser build opens it the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace render {

class AudioDevice {
  public:
    // Fills `frames` samples, -1 to 1. Runs on the audio thread.
    using Source = std::function<void(float* out, int frames)>;

    // The default output, paused; none with one line in `error` where there is no audio device. It may
    // open on a thread of the caller's own, which then calls LeaveThread before it ends.
    static std::unique_ptr<AudioDevice> Open(std::string& error);
    // SDL keeps data for each thread that calls it (its error text) and gives it back only for the
    // threads it made itself.
    static void LeaveThread();
    // Stops the callback before anything it reads goes away.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The rate the device plays at, which the sounds are made for.
    int SampleRate() const { return rate_; }
    const std::string& DriverName() const { return driver_; }
    // Hands the callback its source and starts playing.
    void Start(Source source);

  private:
    AudioDevice() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0;
    int rate_ = 0;
    std::string driver_;
    Source source_;
};

} // namespace render
