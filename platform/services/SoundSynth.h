// Writes a mono clip from a few oscillators, noise and envelopes. The same recipe gives the same samples
// every run, and it is cheap: only additions and multiplications run per sample (the sine is a polynomial).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace services {

enum class Wave { Sine, Triangle, Square };

// When a sound plays and how loud: it starts `at` seconds into the clip and lasts `length` seconds, rises
// to `gain` over `attack` seconds, then falls by e (about 8.7 dB) every `decay` seconds (0: it holds), and
// fades out over its last 5 ms.
struct Envelope {
    float at = 0;
    float length = 0.1f;
    float gain = 0.5f;
    float attack = 0.004f;
    float decay = 0;
};

// A note sliding from `from` to `to` Hz.
struct Tone {
    Envelope envelope;
    float from = 440;
    float to = 440;
    Wave wave = Wave::Sine;
    // A pitch wobble: `vibratoDepth` of the frequency, `vibratoHz` times a second.
    float vibratoHz = 0;
    float vibratoDepth = 0;
};

// A burst of white noise through a one-pole low-pass: `smoothing` near 0 keeps only the rumble, 1 lets
// everything through.
struct Noise {
    Envelope envelope;
    float smoothing = 1;
    uint32_t seed = 1;
};

class SoundSynth {
  public:
    // A clip that grows to hold every note added.
    explicit SoundSynth(int sampleRate);
    // A loop of `seconds`: what runs past its end wraps back to its start.
    SoundSynth(int sampleRate, float seconds);

    void Add(const Tone& tone);
    void Add(const Noise& noise);
    int SampleRate() const { return rate_; }
    const std::vector<float>& Samples() const { return samples_; }
    std::vector<float> Take() { return std::move(samples_); }

    // The sine of a whole turn times `phase` (taken modulo 1), within 0.1 % of std::sin.
    static float Sine(float phase);
    // Equal-tempered pitch: semitones above A4 (440 Hz).
    static float Note(int semitonesFromA4);

  private:
    // The first sample and the count of a sound, with room for them where the clip grows.
    std::pair<long, long> Place(const Envelope& envelope);
    void Write(long index, float value);

    int rate_;
    bool loop_;
    std::vector<float> samples_;
};

} // namespace services
