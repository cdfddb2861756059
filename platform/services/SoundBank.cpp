/*
 * Renders short recipes into named 16-bit clips. Each recipe adds tones and noises at given times
 * to a SoundSynth, and Synthesise takes the finished samples from it and stores them under the
 * recipe's name. The effects have to be rendered before the music, because the loop's gain is
 * worked out from the loudest peak found among them. Afterwards the bank is read through Find,
 * which hands out pointers into its own map.
 */
#include "platform/services/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "platform/services/SoundSynth.h"

namespace services {
namespace {

// Semitones above A4 of the notes the recipes use.
enum Pitch : int {
    // One step is a semitone and twelve make an octave, so C3 is C5 (3) less 24, which gives -21.
    // Adding to a value transposes it: C5 + 7 is the G above.
    F2 = -28,
    G2 = -26,
    A2 = -24,
    C3 = -21,
    F4 = -4,
    G4 = -2,
    A4 = 0,
    B4 = 2,
    C5 = 3,
    D5 = 5,
    E5 = 7
};

float Hz(int semitonesFromA4) {
    return SoundSynth::Note(semitonesFromA4);
}

// A short plucked note: quick attack, a decay of a third of its length.
Tone Pluck(float at, float length, float hz, float gain, Wave wave = Wave::Triangle) {
    // The same frequency at start and end keeps the pitch steady. A length of 0.3 s gives a decay
    // of 0.1 s.
    return {{at, length, gain, 0.003f, length / 3}, hz, hz, wave};
}

void Press(SoundSynth& s) {
    s.Add(Tone{{0, 0.07f, 0.45f, 0.002f, 0.02f}, 1100, 850});
    s.Add(Noise{{0, 0.012f, 0.12f, 0.001f, 0.003f}});
}

void Drag(SoundSynth& s) {
    s.Add(Tone{{0, 0.14f, 0.4f, 0.01f, 0.07f}, 320, 640, Wave::Triangle});
}

void Drop(SoundSynth& s) {
    s.Add(Tone{{0, 0.18f, 0.6f, 0.003f, 0.06f}, 240, 110});
    s.Add(Noise{{0, 0.05f, 0.25f, 0.001f, 0.02f}, 0.15f, 5});
}

// The soft "nope" of a drop the game does not take.
void Refuse(SoundSynth& s) {
    s.Add(Tone{{0, 0.1f, 0.3f, 0.005f, 0.06f}, 330, 320, Wave::Square});
    s.Add(Tone{{0.11f, 0.14f, 0.3f, 0.005f, 0.07f}, 247, 240, Wave::Square});
}

void Hit(SoundSynth& s) {
    s.Add(Noise{{0, 0.09f, 0.5f, 0.001f, 0.03f}, 0.35f, 7});
    s.Add(Tone{{0, 0.16f, 0.55f, 0.002f, 0.05f}, 190, 70});
}

// Deeper and longer than a plain hit.
void BossHit(SoundSynth& s) {
    s.Add(Noise{{0, 0.2f, 0.55f, 0.001f, 0.06f}, 0.12f, 11});
    s.Add(Tone{{0, 0.35f, 0.6f, 0.002f, 0.12f}, 120, 40});
    s.Add(Tone{{0, 0.25f, 0.35f, 0.005f, 0.1f}, 60, 35, Wave::Triangle});
}

void Fall(SoundSynth& s) {
    Tone slide{{0, 0.55f, 0.35f, 0.01f, 0.35f}, 760, 150, Wave::Triangle};
    slide.vibratoHz = 10;
    slide.vibratoDepth = 0.03f;
    s.Add(slide);
}

void Pickup(SoundSynth& s) {
    s.Add(Pluck(0, 0.1f, 660, 0.35f, Wave::Sine));
    s.Add(Pluck(0.07f, 0.1f, 990, 0.35f, Wave::Sine));
    s.Add(Pluck(0.14f, 0.25f, 1320, 0.35f, Wave::Sine));
    s.Add(Pluck(0.14f, 0.25f, 2640, 0.08f, Wave::Sine));
}

void Unlock(SoundSynth& s) {
    s.Add(Noise{{0, 0.02f, 0.3f, 0.001f, 0.006f}, 1, 3});
    s.Add(Noise{{0.05f, 0.02f, 0.25f, 0.001f, 0.006f}, 1, 4});
    s.Add(Pluck(0.06f, 0.3f, 1568, 0.3f, Wave::Sine));
    s.Add(Pluck(0.12f, 0.4f, 2093, 0.3f, Wave::Sine));
}

void Chest(SoundSynth& s) {
    const float notes[] = {1047, 1319, 1568, 2093};
    for (int i = 0; i < 4; ++i)
        s.Add(Pluck(0.06f * static_cast<float>(i), 0.3f, notes[i], 0.3f));
    // Comes in 0.02 s after the last of the four notes (0.18 s), an octave above it and at a fifth
    // of its gain.
    s.Add(Pluck(0.2f, 0.3f, 4186, 0.06f, Wave::Sine));
}

// `at` shifts both notes, so Purchase can place them behind its opening noise. The second note
// starts 0.005 s before the first one ends, which leaves no gap.
void CoinPair(SoundSynth& s, float at) {
    s.Add(Tone{{at, 0.08f, 0.3f, 0.002f, 0}, 988, 988, Wave::Square});
    s.Add(Tone{{at + 0.075f, 0.35f, 0.3f, 0.002f, 0.12f}, 1319, 1319, Wave::Square});
}

void Coin(SoundSynth& s) {
    CoinPair(s, 0);
}

void Purchase(SoundSynth& s) {
    s.Add(Noise{{0, 0.03f, 0.3f, 0.001f, 0.01f}, 1, 9});
    CoinPair(s, 0.03f);
    for (float hz : {1047.0f, 1319.0f, 1568.0f})
        s.Add(Tone{{0.2f, 0.5f, 0.16f, 0.005f, 0.25f}, hz, hz, Wave::Triangle});
}

void Win(SoundSynth& s) {
    const float run[] = {523, 659, 784};
    for (int i = 0; i < 3; ++i)
        s.Add(Pluck(0.12f * static_cast<float>(i), 0.18f, run[i], 0.35f));
    // 0.36 s is where a fourth note of the run would fall (3 * 0.12), so the chord lands in step
    // with it.
    for (float hz : {523.0f, 1047.0f, 1319.0f, 1568.0f}) {
        Tone chord{{0.36f, 0.9f, 0.16f, 0.01f, 0.45f}, hz, hz, Wave::Triangle};
        chord.vibratoHz = 5;
        chord.vibratoDepth = 0.004f;
        s.Add(chord);
    }
}

void Lose(SoundSynth& s) {
    const float run[] = {392, 330, 262};
    for (int i = 0; i < 3; ++i)
        s.Add(Pluck(0.22f * static_cast<float>(i), 0.26f, run[i], 0.35f));
    Tone sigh{{0.66f, 0.7f, 0.35f, 0.01f, 0.4f}, 247, 196, Wave::Triangle};
    sigh.vibratoHz = 6;
    sigh.vibratoDepth = 0.02f;
    s.Add(sigh);
}

// Four bars at 120 beats a minute over C, Am, F and G: a plucked bass on every beat, an arpeggio in
// eighths, a soft pad and a light tick between the beats. Tails wrap to the start, so the loop has no seam.
constexpr float kBeat = 0.5f;
// Four bars of four beats, 8 s. Music fills exactly this span, so a change to its number of bars
// has to be made here too.
constexpr float kMusicSeconds = 16 * kBeat;

void Music(SoundSynth& s) {
    struct Chord {
        int bass;
        int tones[4];
    };
    // The first three tones form the chord and the fourth repeats the first an octave up. The pad
    // reads three of them, the arpeggio all four.
    const Chord bars[] = {
        {C3, {C5, E5, C5 + 7, C5 + 12}},
        {A2, {A4, C5, E5, A4 + 12}},
        {F2, {F4, A4, C5, F4 + 12}},
        {G2, {G4, B4, D5, G4 + 12}},
    };
    // Indices into a chord's tones, one for each eighth of a bar, so the values have to stay
    // within 0 to 3.
    const int arpeggio[] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = bars[bar];
        float start = 4 * kBeat * static_cast<float>(bar);
        for (int beat = 0; beat < 4; ++beat) {
            // The second and fourth beats play the fifth, 7 semitones up: in the C bar -21 becomes
            // -14, a G.
            int bass = chord.bass + (beat % 2 ? 7 : 0);
            s.Add(Pluck(start + kBeat * static_cast<float>(beat), 0.45f, Hz(bass), 0.5f));
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            float at = start + kBeat / 2 * static_cast<float>(eighth);
            s.Add(Pluck(at, 0.3f, Hz(chord.tones[arpeggio[eighth]]), 0.25f, Wave::Sine));
            if (eighth % 2)
                s.Add(Noise{
                    {at, 0.04f, 0.06f, 0.001f, 0.012f}, 1, static_cast<uint32_t>(bar * 8 + eighth + 1)});
        }
        for (int tone = 0; tone < 3; ++tone)
            s.Add(Tone{{start, 4 * kBeat, 0.06f, 0.3f, 0},
                       Hz(chord.tones[tone] - 12),
                       Hz(chord.tones[tone] - 12),
                       Wave::Triangle});
    }
}

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// Summed in double because the loop is long: 8 s at 48000 Hz is 384000 squares, and a float total
// would lose the small ones.
float Rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float v : samples)
        sum += double(v) * v;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

struct Recipe {
    const char* name;
    void (*write)(SoundSynth&);
};

// EffectNames and Synthesise both walk this table, so one new row gives an effect its name and its
// clip together. Names have to be unique, as a repeated one would overwrite the earlier clip.
const Recipe kEffects[] = {
    {"press", Press},      {"drag", Drag},         {"drop", Drop},     {"refuse", Refuse}, {"hit", Hit},
    {"boss_hit", BossHit}, {"fall", Fall},         {"pickup", Pickup}, {"unlock", Unlock}, {"chest", Chest},
    {"coin", Coin},        {"purchase", Purchase}, {"win", Win},       {"lose", Lose},
};

} // namespace

const std::vector<std::string>& SoundBank::EffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& recipe : kEffects)
            out.push_back(recipe.name);
        return out;
    }();
    return names;
}

// False for the music's name, although Find returns a clip for it.
bool SoundBank::IsEffect(const std::string& name) {
    const std::vector<std::string>& names = EffectNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

SoundBank SoundBank::Synthesise(int sampleRate) {
    SoundBank bank;
    bank.rate_ = sampleRate;
    float loudest = 0;
    for (const Recipe& recipe : kEffects) {
        SoundSynth synth(sampleRate);
        recipe.write(synth);
        std::vector<float> samples = synth.Take();
        loudest = std::max(loudest, Peak(samples));
        bank.clips_[recipe.name] = SoundClip{SoundClip::From(samples), false};
    }
    SoundSynth music(sampleRate, kMusicSeconds);
    Music(music);
    std::vector<float> loop = music.Take();
    // Loudness is the loop's RMS: matched by its peaks it sat some 36 dB under the effects, lost on a phone.
    float rms = Rms(loop);
    // Decibels to an amplitude factor: 18 dB down is 10^(-0.9), about 0.126, so a loudest peak of
    // 0.6 gives a target RMS near 0.076.
    float target = loudest * std::pow(10.0f, -kMusicBelowEffectsDb / 20);
    // A silent loop has an RMS of 0 and is left as it is, which avoids dividing by zero.
    if (rms > 0)
        for (float& v : loop)
            v *= target / rms;
    bank.clips_[kMusic] = SoundClip{SoundClip::From(loop), true};
    return bank;
}

// Clamping comes before the cast because a value past full scale would not fit 16 bits. 1 becomes
// 32767, -1 becomes -32767 and 0.5 rounds to 16384.
std::vector<SoundClip::Sample> SoundClip::From(const std::vector<float>& values) {
    std::vector<Sample> samples(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        samples[i] = static_cast<Sample>(std::lround(std::clamp(values[i], -1.0f, 1.0f) * kFullScale));
    return samples;
}

// The pointer refers to the map's own entry, so it is good for as long as the bank that holds the
// entry.
const SoundClip* SoundBank::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

} // namespace services
