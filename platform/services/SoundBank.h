// The game's sounds, synthesised when a window opens its audio device: short effects of one family of
// soft, bright timbres, and a music loop. No sound file is shipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace services {

// Mono, kept as 16-bit samples: half the memory of floats, and their rounding lies some 96 dB under the
// loudest sample, far under anything heard.
struct SoundClip {
    using Sample = int16_t;
    static constexpr float kFullScale = 32767;

    std::vector<Sample> samples;
    bool loop = false;

    // Sample `i`, -1 to 1.
    float At(size_t i) const { return float(samples[i]) / kFullScale; }
    // From -1 to 1 (beyond is clipped).
    static std::vector<Sample> From(const std::vector<float>& values);
};

class SoundBank {
  public:
    static constexpr const char* kMusic = "music";
    // The loop's RMS sits this far under the loudest effect's peak, so it never covers what the player does.
    static constexpr float kMusicBelowEffectsDb = 18;

    // Every effect the game may ask for, by name.
    static const std::vector<std::string>& EffectNames();
    static bool IsEffect(const std::string& name);

    static SoundBank Synthesise(int sampleRate);

    // The effect or the music by name; null for any other name.
    const SoundClip* Find(const std::string& name) const;
    int SampleRate() const { return rate_; }

  private:
    int rate_ = 0;
    std::map<std::string, SoundClip> clips_;
};

} // namespace services
