// Plays the bank's clips into the audio device's buffers: up to kVoices effects at once over the music
// loop, at one master volume. The game calls it on the main thread, the device on its own; every call
// takes the same lock, held for one buffer of a few milliseconds at most.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/services/SoundBank.h"

namespace services {

class SoundMixer {
  public:
    // More effects at once only muddy each other: a new one then replaces the oldest.
    static constexpr size_t kVoices = 12;

    explicit SoundMixer(SoundBank bank);
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // An effect, `semitones` higher (or lower) than written; an unknown name plays nothing.
    void Play(const std::string& name, int semitones = 0);
    // The loop goes on where it stopped.
    void SetMusic(bool on);
    // 0 to 1. A change glides over one buffer, so it never clicks.
    void SetVolume(float volume);
    // Silence that keeps the volume and lets everything play on unheard; glides as a volume change does.
    void SetMuted(bool muted);

    // Writes `frames` mono samples, -1 to 1: the device's callback.
    void Mix(float* out, int frames);

    size_t Voices() const;
    int SampleRate() const { return bank_.SampleRate(); }

  private:
    struct Voice {
        const SoundClip* clip;
        double position;
        double step; // clip samples per output sample: the pitch
    };

    float NextEffects(); // the sum of every voice's next sample; ended voices are dropped after the buffer

    mutable std::mutex mutex_;
    const SoundBank bank_;
    std::vector<Voice> voices_;
    const SoundClip* music_ = nullptr;
    size_t musicPosition_ = 0;
    bool musicOn_ = false;
    float volume_ = 1;
    bool muted_ = false;
    float mixedVolume_ = 1; // where the last buffer ended
};

} // namespace services
