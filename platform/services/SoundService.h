// The sound library: effects by name and the music loop. Every sound that is heard is recorded (service
// "sound", the effect's name, or "music" when the loop becomes heard); where the window opened an audio
// device it plays there too. At volume 0, or in a run started with --mute, nothing is heard and nothing
// is recorded.
#pragma once

#include <memory>
#include <string>

#include "platform/services/EventLog.h"

namespace services {

class SoundMixer;

class SoundService {
  public:
    static constexpr const char* kService = "sound";

    explicit SoundService(EventLog& log) : log_(log) {}

    // One of SoundBank::EffectNames, `semitones` higher than written (recorded as "pitch" when not 0).
    // Any other name is logged and plays nothing.
    void Play(const std::string& name, int semitones = 0);
    // The loop plays from now on, whenever the volume lets it be heard.
    void StartMusic();
    void StopMusic();

    // 0 to 1.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // For the whole run, whatever the volume: --mute.
    void SetSilenced(bool silenced);
    bool Silenced() const { return silenced_; }
    bool Heard() const { return !silenced_ && volume_ > 0; }
    bool MusicHeard() const { return musicHeard_; }

    // The window's mixer, feeding its audio device; none in headless runs.
    void SetMixer(std::shared_ptr<SoundMixer> mixer);

  private:
    // Records the music when it starts being heard, and tells the mixer.
    void UpdateMusic();

    EventLog& log_;
    std::shared_ptr<SoundMixer> mixer_;
    float volume_ = 1;
    bool silenced_ = false;
    bool musicWanted_ = false;
    bool musicHeard_ = false;
};

} // namespace services
