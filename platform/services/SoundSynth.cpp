/*
 * Renders tones and noise bursts by adding them into one float buffer. Each Add asks Place for its
 * sample range, multiplies its gain, the Loudness envelope and an oscillator or filtered noise,
 * and passes the samples to Write. A growing clip is lengthened by Place, while a loop keeps its
 * length and Write wraps the index. Sounds overlap by plain addition, so sums may go beyond 1.
 */
#include "platform/services/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace services {
namespace {

constexpr float kFadeOutSeconds = 0.005f;

long SampleCount(float seconds, int rate) {
    return std::max(0L, std::lround(seconds * static_cast<float>(rate)));
}

// The part of a sound's loudness that its attack, decay and fade-out give sample `i` of `n`. `level` is the
// decay so far, carried from sample to sample.
struct Loudness {
    long n, attack, fade;
    float decayPerSample;
    float level = 1;

    // Attack and fade are at least one sample, so Next does not divide by zero, and the fade is no
    // longer than the sound. At 48000 Hz the fade is 240 samples. Both Add methods skip a sound of
    // 0 samples before they come here.
    Loudness(long samples, float attackSeconds, float decaySeconds, int rate)
        : n(samples), attack(std::max(1L, SampleCount(attackSeconds, rate))),
          fade(std::min(samples, std::max(1L, SampleCount(kFadeOutSeconds, rate)))),
          decayPerSample(decaySeconds > 0 ? std::exp(-1.0f / (decaySeconds * static_cast<float>(rate))) : 1) {
    }

    float Next(long i) {
        float value = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : level;
        // The decay starts only once the attack is over, so the full gain is reached first.
        if (i >= attack) level *= decayPerSample;
        if (i > n - fade) value *= static_cast<float>(n - i) / static_cast<float>(fade);
        return value;
    }
};

float WaveAt(Wave wave, float phase) {
    switch (wave) {
    case Wave::Sine:
        return SoundSynth::Sine(phase);
    case Wave::Triangle:
        // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
        return 4 * std::fabs(phase - 0.5f) - 1;
    case Wave::Square:
        // A clipped sine: the square's hollow sound without its harsh edges.
        return std::clamp(3 * SoundSynth::Sine(phase), -1.0f, 1.0f);
    }
    return 0;
}

} // namespace

SoundSynth::SoundSynth(int sampleRate) : rate_(sampleRate), loop_(false) {}

SoundSynth::SoundSynth(int sampleRate, float seconds)
    : rate_(sampleRate), loop_(true),
      samples_(static_cast<size_t>(std::max(1L, SampleCount(seconds, sampleRate)))) {}

float SoundSynth::Sine(float phase) {
    float x = phase >= 0 && phase < 1 ? phase : phase - std::floor(phase);
    // A parabola over each half turn, bent toward the true curve.
    float y = x < 0.5f ? 16 * x * (0.5f - x) : -16 * (x - 0.5f) * (1 - x);
    // At a quarter turn y is 1, and 0.775 + 0.225 keeps that peak at 1.
    return 0.775f * y + 0.225f * y * std::fabs(y);
}

float SoundSynth::Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

std::pair<long, long> SoundSynth::Place(const Envelope& envelope) {
    long start = SampleCount(envelope.at, rate_), count = SampleCount(envelope.length, rate_);
    size_t end = static_cast<size_t>(start + count);
    if (!loop_ && end > samples_.size()) samples_.resize(end, 0.0f);
    return {start, count};
}

void SoundSynth::Add(const Tone& tone) {
    const float rate = static_cast<float>(rate_);
    auto [start, n] = Place(tone.envelope);
    if (n == 0) return;
    Loudness loudness(n, tone.envelope.attack, tone.envelope.decay, rate_);
    float frequency = tone.from;
    // The same ratio per sample makes the slide even in pitch: 320 to 640 Hz passes 452.5 Hz
    // halfway, not 480. If either end is not positive, the pitch stays at the start frequency.
    float slide =
        tone.from > 0 && tone.to > 0 ? std::pow(tone.to / tone.from, 1.0f / static_cast<float>(n)) : 1;
    float phase = 0, vibratoPhase = 0;
    for (long i = 0; i < n; ++i) {
        float hz = frequency;
        if (tone.vibratoDepth > 0) {
            hz *= 1 + tone.vibratoDepth * Sine(vibratoPhase);
            vibratoPhase += tone.vibratoHz / rate;
            if (vibratoPhase >= 1) vibratoPhase -= 1;
        }
        Write(start + i, tone.envelope.gain * loudness.Next(i) * WaveAt(tone.wave, phase));
        phase += hz / rate;
        // One subtraction is enough as long as hz stays below the sample rate.
        if (phase >= 1) phase -= 1;
        frequency *= slide;
    }
}

void SoundSynth::Add(const Noise& noise) {
    auto [start, n] = Place(noise.envelope);
    if (n == 0) return;
    Loudness loudness(n, noise.envelope.attack, noise.envelope.decay, rate_);
    uint32_t state = noise.seed;
    float filtered = 0;
    for (long i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and map to -1 up to just under 1.
        float white = static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1;
        filtered += noise.smoothing * (white - filtered);
        Write(start + i, noise.envelope.gain * loudness.Next(i) * filtered);
    }
}

void SoundSynth::Write(long index, float value) {
    long size = static_cast<long>(samples_.size());
    if (loop_ && index >= size) index %= size;
    if (index >= 0 && index < size) samples_[static_cast<size_t>(index)] += value;
}

} // namespace services
