// The synthesised sounds: the synth's oscillators and envelopes, the bank's clips, the mixer that plays
// them and the library that records what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/EventLog.h"
#include "platform/services/SoundBank.h"
#include "platform/services/SoundMixer.h"
#include "platform/services/SoundService.h"
#include "platform/services/SoundSynth.h"
#include "tests/support/TestWorld.h"

namespace {

using services::Noise;
using services::SoundBank;
using services::SoundMixer;
using services::SoundService;
using services::SoundSynth;
using services::Tone;
using services::Wave;

constexpr int kRate = 8000; // small clips keep the tests quick; the shapes do not depend on the rate

// The end is cut to the clip's length, so the default means up to the last sample. An empty range
// gives 0, the same as silence.
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// A clip's samples as the mixer reads them, -1 to 1.
std::vector<float> Floats(const services::SoundClip& clip) {
    std::vector<float> values(clip.samples.size());
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = clip.At(i);
    return values;
}

// Upward zero crossings in [from, to): the frequency of a plain tone times the seconds.
int Crossings(const std::vector<float>& samples, size_t from, size_t to) {
    int count = 0;
    // Each step looks at the sample before it, so counting starts one after from. Unlike in Peak
    // the end is not cut, so to must not exceed the number of samples.
    for (size_t i = from + 1; i < to; ++i)
        count += samples[i - 1] < 0 && samples[i] >= 0;
    return count;
}

TEST(SoundSynth, SineStaysCloseToTheTrueCurve) {
    float worst = 0;
    // Phase counts whole turns, not radians, so this runs from two turns below zero to two above
    // in steps of a thousandth. Negative phases and those past one turn have to wrap correctly
    // too.
    for (int i = -2000; i <= 2000; ++i) {
        float phase = static_cast<float>(i) / 1000;
        worst = std::max(worst, std::fabs(SoundSynth::Sine(phase) - std::sin(phase * 6.2831853f)));
    }
    EXPECT_LT(worst, 0.0011f);
    // Notes count semitones from 440 Hz: 12 up doubles it to 880, and 9 down is 440 * 2^(-9/12),
    // about 261.63.
    EXPECT_NEAR(SoundSynth::Note(12), 880, 0.01f);
    EXPECT_NEAR(SoundSynth::Note(-9), 261.63f, 0.01f);
}

TEST(SoundSynth, TonesHaveTheirPitchSlideAndEnvelope) {
    SoundSynth held(kRate);
    // The inner braces begin with the start, length and level and end with the decay time, where 0
    // means that the level is held. The two frequencies after them are where the pitch begins and
    // ends, equal here for no slide.
    held.Add(Tone{{0, 1, 0.5f, 0.01f, 0}, 440, 440});
    ASSERT_EQ(held.Samples().size(), size_t{kRate});
    // The clip lasts one second, so the number of crossings is the frequency itself.
    EXPECT_NEAR(Crossings(held.Samples(), 0, kRate), 440, 2);
    EXPECT_NEAR(Peak(held.Samples(), kRate / 2, kRate / 2 + 100), 0.5f, 0.01f)
        << "a tone without decay holds";
    EXPECT_LT(std::fabs(held.Samples().back()), 0.01f) << "every note fades out at its end";

    SoundSynth slide(kRate);
    slide.Add(Tone{{0, 1, 0.5f}, 200, 800});
    EXPECT_NEAR(Crossings(slide.Samples(), 0, kRate / 10), 21, 3) << "about 207 Hz over the first tenth";
    EXPECT_NEAR(Crossings(slide.Samples(), kRate * 9 / 10, kRate), 77, 3) << "about 770 Hz over the last";

    SoundSynth decaying(kRate);
    decaying.Add(Tone{{0, 1, 0.8f, 0.001f, 0.25f}, 400, 400});
    // A window of 1/50 second holds eight periods of 400 Hz, enough for the peak to show the
    // envelope and not a chance point of the wave. The second window starts at 0.25 s, one decay
    // time later, where about 0.37 of the level is left.
    float early = Peak(decaying.Samples(), 0, kRate / 50);
    float later = Peak(decaying.Samples(), kRate / 4, kRate / 4 + kRate / 50);
    EXPECT_NEAR(later / early, std::exp(-1.0f), 0.03f) << "one decay time later the note is 1/e as loud";
}

TEST(SoundSynth, ClipsGrowToTheirNotesAndLoopsWrapTheirTails) {
    SoundSynth clip(kRate);
    clip.Add(Noise{{0.5f, 0.25f, 0.3f}});
    // The note starts at 0.5 s and lasts 0.25 s, so the clip must grow to 0.75 s, which is 6000
    // samples at this rate.
    EXPECT_EQ(clip.Samples().size(), size_t{kRate * 3 / 4});
    EXPECT_EQ(Peak(clip.Samples(), 0, kRate / 2), 0) << "nothing before the note starts";

    // The second argument fixes the length at one second and makes the clip a loop. A note from
    // 0.9 s to 1.2 s then does not lengthen it: the part past the end is added at the start.
    SoundSynth loop(kRate, 1);
    loop.Add(Tone{{0.9f, 0.3f, 0.5f}, 300, 300});
    EXPECT_EQ(loop.Samples().size(), size_t{kRate});
    EXPECT_GT(Peak(loop.Samples(), 0, kRate / 10), 0.3f) << "the last 0.2 s sound at the loop's start";
    // The wrapped tail ends at 0.2 s and the note begins at 0.9 s, so the stretch between them
    // must be exactly silent.
    EXPECT_EQ(Peak(loop.Samples(), kRate / 5, kRate * 9 / 10), 0);
}

TEST(SoundBank, EveryEffectIsAShortCleanClipAndTheMusicSitsUnderThem) {
    SoundBank bank = SoundBank::Synthesise(kRate);
    float loudest = 0;
    for (const std::string& name : SoundBank::EffectNames()) {
        const services::SoundClip* clip = bank.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->loop) << name;
        const std::vector<float> s = Floats(*clip);
        EXPECT_GT(s.size(), size_t{kRate / 20}) << name;
        EXPECT_LT(s.size(), size_t{kRate * 3 / 2}) << name << ": effects stay short";
        float peak = Peak(s);
        EXPECT_GT(peak, 0.2f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_LT(std::fabs(s.front()), 0.05f) << name << " starts with a click";
        EXPECT_LT(std::fabs(s.back()), 0.01f) << name << " ends with a click";
        loudest = std::max(loudest, peak);
    }
    // Written out by hand, because the loop above goes through the bank's own list and would not
    // notice a name missing from it.
    for (const char* name : {"press", "drag", "drop", "refuse", "hit", "boss_hit", "fall", "pickup", "unlock",
                             "chest", "coin", "purchase", "win", "lose"})
        EXPECT_TRUE(SoundBank::IsEffect(name)) << name;
    // The bank does hold the music, yet it is not an effect: the mixer and the checks on short
    // clips must be able to tell them apart.
    EXPECT_FALSE(SoundBank::IsEffect("music"));
    EXPECT_EQ(bank.Find("nothing"), nullptr);

    const services::SoundClip* music = bank.Find(SoundBank::kMusic);
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    const std::vector<float> loop = Floats(*music);
    EXPECT_EQ(loop.size(), size_t{kRate * 8});
    EXPECT_LT(Peak(loop), 1.0f) << "the loop, made louder, is not clipped";
    // No seam: the step from the last sample to the first is no bigger than the loop's usual steps.
    float biggestStep = 0;
    for (size_t i = 1; i < loop.size(); ++i)
        biggestStep = std::max(biggestStep, std::fabs(loop[i] - loop[i - 1]));
    EXPECT_LE(std::fabs(loop.front() - loop.back()), biggestStep);
}

TEST(SoundBank, KeepsSamplesAs16BitClippedAtFullScale) {
    const std::vector<float> values = {-2, -1, -0.25f, 0, 0.5f, 1, 3};
    const std::vector<services::SoundClip::Sample> kept = services::SoundClip::From(values);
    // Full scale is 32767 on both sides, so -32768 is not used. Values are rounded to the nearest
    // step: -0.25 * 32767 is -8191.75 and becomes -8192, and 0.5 gives 16383.5 and becomes 16384.
    EXPECT_EQ(kept, (std::vector<services::SoundClip::Sample>{-32767, -32767, -8192, 0, 16384, 32767, 32767}))
        << "beyond full scale clips rather than wraps";
    services::SoundClip clip{kept, false};
    // The first and last values lie beyond full scale and were clipped, so they cannot come back.
    // The others may be off by half a step at most, from the rounding.
    for (size_t i = 1; i + 1 < values.size(); ++i)
        EXPECT_NEAR(clip.At(i), values[i], 0.5f / services::SoundClip::kFullScale) << i;
}

// The second bank is built right after the first in the same process, so noise whose state carried
// over from one bank to the next would show up as different samples.
TEST(SoundBank, TheSameRateGivesTheSameSamples) {
    SoundBank first = SoundBank::Synthesise(kRate), second = SoundBank::Synthesise(kRate);
    for (const std::string& name : SoundBank::EffectNames())
        EXPECT_EQ(first.Find(name)->samples, second.Find(name)->samples) << name;
    EXPECT_EQ(first.Find("music")->samples, second.Find("music")->samples);
}

class Mixer : public ::testing::Test {
  protected:
    SoundBank bank_ = SoundBank::Synthesise(kRate);
    std::vector<float> Clip(const std::string& name) { return Floats(*bank_.Find(name)); }
    static std::vector<float> Run(SoundMixer& mixer, size_t frames) {
        // The buffer starts full of 7, so a mixer that leaves frames unwritten, or adds to what is
        // there, fails even the checks for silence.
        std::vector<float> out(frames, 7.0f);
        mixer.Mix(out.data(), static_cast<int>(frames));
        return out;
    }
};

TEST_F(Mixer, PlaysAnEffectAtItsPitchAndVolumeThenLetsItGo) {
    std::vector<float> hit = Clip("hit");
    SoundMixer mixer(bank_);
    EXPECT_EQ(Run(mixer, 64), std::vector<float>(64, 0.0f)) << "silence before anything plays";

    mixer.Play("hit");
    std::vector<float> out = Run(mixer, hit.size() + 10);
    for (size_t i = 0; i + 1 < hit.size(); ++i)
        ASSERT_FLOAT_EQ(out[i], hit[i]) << i;
    EXPECT_EQ(mixer.Voices(), 0u);

    mixer.SetVolume(0.5f);
    Run(mixer, 1); // the volume glides over one buffer
    // The second argument is in semitones, and 12 of them double the reading speed. Frame 10 then
    // falls exactly on sample 20, so the comparison need not allow for a position between two
    // samples.
    mixer.Play("hit", 12);
    out = Run(mixer, hit.size());
    EXPECT_FLOAT_EQ(out[10], 0.5f * hit[20]) << "an octave up reads the clip twice as fast";
    EXPECT_EQ(Peak(out, hit.size() / 2 + 1), 0) << "and ends in half the time";

    mixer.Play("unknown");
    mixer.Play("music");
    EXPECT_EQ(mixer.Voices(), 0u) << "an unknown name or the loop is no effect";
}

TEST_F(Mixer, KeepsTheNewestVoicesAndStaysWithinRange) {
    SoundMixer mixer(bank_);
    // Three more than can sound at once, so the oldest must give way.
    for (size_t i = 0; i < SoundMixer::kVoices + 3; ++i)
        mixer.Play("boss_hit");
    EXPECT_EQ(mixer.Voices(), SoundMixer::kVoices);
    std::vector<float> out = Run(mixer, 400);
    EXPECT_LE(Peak(out), 1.0f) << "twelve hits at once are clipped, not wrapped";
    // The sum has to reach the limit, or the check above would pass without any clipping having
    // taken place.
    EXPECT_GT(Peak(out), 0.99f);
}

TEST_F(Mixer, VolumeGlidesAndTheMusicGoesOnWhereItStopped) {
    std::vector<float> music = Clip("music");
    SoundMixer mixer(bank_);
    mixer.SetMusic(true);
    std::vector<float> first = Run(mixer, 1000);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), music.begin()));
    mixer.SetMusic(false);
    // Switching the music off works at once, without the glide that a change of volume has. Its
    // position also stands still: after 1000 frames played and 500 stopped it goes on at sample
    // 1000, not 1500.
    EXPECT_EQ(Peak(Run(mixer, 500)), 0);
    mixer.SetMusic(true);
    EXPECT_FLOAT_EQ(Run(mixer, 1)[0], music[1000]);

    mixer.SetVolume(0);
    std::vector<float> fading = Run(mixer, 100);
    // The volume falls evenly over this buffer of 100 frames: 0.99 at the first, 0 at the last.
    // The music stands at sample 1001 here, after the 1000 frames and the single one above.
    for (size_t i = 0; i < fading.size(); ++i)
        EXPECT_NEAR(fading[i], music[1001 + i] * (1 - static_cast<float>(i + 1) / 100), 1e-6f) << i;
    EXPECT_EQ(Peak(Run(mixer, 100)), 0);
}

// What a player hears: the loop's RMS against the loudest effect's peak, both as the mixer puts them out.
TEST_F(Mixer, TheMusicSitsAbout18DbUnderTheEffects) {
    float loudest = 0;
    for (const std::string& name : SoundBank::EffectNames()) {
        // Each effect gets a mixer of its own, so that no tail of the one before adds to its peak.
        SoundMixer mixer(bank_);
        mixer.Play(name);
        loudest = std::max(loudest, Peak(Run(mixer, Clip(name).size())));
    }
    SoundMixer mixer(bank_);
    mixer.SetMusic(true);
    std::vector<float> loop = Run(mixer, Clip("music").size());
    double sum = 0;
    for (float v : loop)
        sum += double(v) * v;
    float rms = static_cast<float>(std::sqrt(sum / static_cast<double>(loop.size())));
    EXPECT_GT(20 * std::log10(loudest), -2.0f) << "effects peak near full scale";
    // 18 dB below means a ratio of about 0.126: effects that peak at 1.0 go with a loop whose RMS
    // is about 0.126.
    EXPECT_NEAR(20 * std::log10(rms / loudest), -18.0f, 1.0f)
        << "music " << 20 * std::log10(rms) << " dBFS RMS, effects " << 20 * std::log10(loudest)
        << " dBFS peak";
}

TEST_F(Mixer, MutedPlaysOnUnheardAndKeepsItsVolume) {
    std::vector<float> music = Clip("music");
    SoundMixer mixer(bank_);
    mixer.SetVolume(0.5f);
    mixer.SetMusic(true);
    // Uses up the glide from the starting volume to 0.5, so that the next buffer shows only the
    // fade of the muting.
    Run(mixer, 100);
    mixer.SetMuted(true);
    std::vector<float> fading = Run(mixer, 100);
    // Frame 49 is halfway through the 100, so half of the volume 0.5 is left. The loop is at 100 +
    // 49 = 149.
    EXPECT_NEAR(fading[49], music[149] * 0.5f * 0.5f, 1e-6f) << "muting glides over one buffer";
    EXPECT_EQ(Peak(Run(mixer, 300)), 0) << "then nothing is heard";
    mixer.Play("hit");
    EXPECT_EQ(Peak(Run(mixer, 100)), 0) << "not even a new effect";
    mixer.SetMuted(false);
    // A glide takes one buffer whatever its size, so a single frame is enough to bring the sound
    // back in full.
    Run(mixer, 1);
    // The loop has moved on by 100 + 100 + 300 + 100 + 1 = 601 frames, and the effect, started
    // before the last hundred, by 101.
    EXPECT_FLOAT_EQ(Run(mixer, 1)[0], (music[601] + Clip("hit")[101]) * 0.5f)
        << "the loop and the effect went on unheard, at the volume they had";
}

class Library : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    services::EventLog log_;
    // Built with the log above it, so the log has to stay declared first: members are created in
    // the order they are declared.
    SoundService sound_{log_};
    // Taking the events empties the log, so each check sees only what was recorded since the one
    // before.
    std::vector<std::string> Heard() {
        std::vector<std::string> names;
        for (const auto& event : log_.TakeEvents()) {
            EXPECT_EQ(event["service"], "sound");
            names.push_back(event["name"].get<std::string>() + event["params"].dump());
        }
        return names;
    }
};

TEST_F(Library, RecordsWhatIsHeardAndNothingAtVolumeZeroOrMuted) {
    sound_.StartMusic();
    sound_.Play("press");
    sound_.Play("hit", 3);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"music{}", "press{}", R"(hit{"pitch":3})"}));

    sound_.SetVolume(0);
    sound_.Play("press");
    EXPECT_FALSE(sound_.MusicHeard());
    sound_.SetVolume(0.6f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"music{}"}) << "the music is heard again, once";
    // A change between two volumes that can both be heard adds no record; only coming back from 0
    // counts as hearing the music again.
    sound_.SetVolume(0.8f);
    EXPECT_EQ(Heard(), std::vector<std::string>{});

    sound_.SetSilenced(true);
    sound_.Play("win");
    sound_.SetVolume(1);
    EXPECT_FALSE(sound_.Heard());
    EXPECT_EQ(Heard(), std::vector<std::string>{}) << "a silenced run records nothing";

    // The music is stopped while still silenced, so lifting the silence has no music to record.
    // The unknown name that follows leaves a log line but no event.
    sound_.StopMusic();
    sound_.SetSilenced(false);
    sound_.Play("nothing");
    EXPECT_EQ(Heard(), std::vector<std::string>{});
    EXPECT_EQ(engine::Log::TakeRecent(),
              std::vector<std::string>{"sound: there is no sound named 'nothing'"});
}

TEST_F(Library, FeedsTheMixerItIsGiven) {
    auto mixer = std::make_shared<SoundMixer>(SoundBank::Synthesise(kRate));
    sound_.StartMusic();
    sound_.SetVolume(0.5f);
    // The mixer is attached last, so it has missed both calls above and has to be given the
    // present state here.
    sound_.SetMixer(mixer);
    std::vector<float> out(10);
    mixer->Mix(out.data(), 10);
    SoundBank bank = SoundBank::Synthesise(kRate);
    const std::vector<float> music = Floats(*bank.Find("music"));
    // Frame 9 is the last of the buffer, where a glide of the volume is complete, so the full 0.5
    // applies.
    EXPECT_NEAR(out[9], 0.5f * music[9], 1e-6f) << "the mixer takes the music and volume it is handed";

    sound_.Play("press");
    EXPECT_EQ(mixer->Voices(), 1u);
    sound_.SetSilenced(true);
    sound_.Play("press");
    // Nothing is mixed after the first press, so its voice cannot have ended. The count stays 1
    // because the silenced press never reaches the mixer.
    EXPECT_EQ(mixer->Voices(), 1u);
}

} // namespace
