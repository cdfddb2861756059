/*
 * Mixes the bank's clips into mono float blocks. Play adds a voice and the setters record what is
 * wanted; Mix takes all of it up in its next block. One mutex guards this shared state and Mix
 * holds it for the whole block, so a change never lands in the middle of one.
 */
#include "platform/services/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace services {

// Members initialise in declaration order, so bank_ has to be declared before music_, which points
// into it.
SoundMixer::SoundMixer(SoundBank bank) : bank_(std::move(bank)), music_(bank_.Find(SoundBank::kMusic)) {
    voices_.reserve(kVoices);
}

void SoundMixer::Play(const std::string& name, int semitones) {
    const SoundClip* clip = bank_.Find(name);
    if (!clip || clip->loop || clip->samples.empty()) return;
    // The reading speed: 12 semitones give 2.0, an octave up in half the time.
    double step = std::pow(2.0, semitones / 12.0);
    std::lock_guard<std::mutex> lock(mutex_);
    // At the limit the oldest voice gives way to the new one.
    if (voices_.size() >= kVoices) voices_.erase(voices_.begin());
    voices_.push_back({clip, 0.0, step});
}

void SoundMixer::SetMusic(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicOn_ = on;
}

void SoundMixer::SetVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SoundMixer::SetMuted(bool muted) {
    std::lock_guard<std::mutex> lock(mutex_);
    muted_ = muted;
}

size_t SoundMixer::Voices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.size();
}

// The caller holds the mutex. A position of 2.25 blends three quarters of sample 2 with a quarter
// of sample 3.
float SoundMixer::NextEffects() {
    float sum = 0;
    for (Voice& voice : voices_) {
        const SoundClip& clip = *voice.clip;
        size_t i = static_cast<size_t>(voice.position);
        if (i + 1 >= clip.samples.size()) continue;
        float between = static_cast<float>(voice.position - static_cast<double>(i));
        float here = clip.At(i);
        sum += here + between * (clip.At(i + 1) - here);
        voice.position += voice.step;
    }
    return sum;
}

void SoundMixer::Mix(float* out, int frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    float from = mixedVolume_, to = muted_ ? 0 : volume_;
    bool music = musicOn_ && music_ && !music_->samples.empty();
    for (int f = 0; f < frames; ++f) {
        float sample = NextEffects();
        if (music) {
            sample += music_->At(musicPosition_);
            musicPosition_ = (musicPosition_ + 1) % music_->samples.size();
        }
        // Ramps from the last block's volume to avoid a click: 0 to 1 over four frames gives 0.25,
        // 0.5, 0.75, 1.
        float gain = from + (to - from) * static_cast<float>(f + 1) / static_cast<float>(frames);
        out[f] = std::clamp(sample * gain, -1.0f, 1.0f);
    }
    mixedVolume_ = to;
    std::erase_if(voices_, [](const Voice& v) {
        return static_cast<size_t>(v.position) + 1 >= v.clip->samples.size();
    });
}

} // namespace services
