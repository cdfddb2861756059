/*
 * Decides what is heard, records it and passes it to the mixer if there is one. Volume and
 * silencing both feed Heard, and a change of either, or of the wanted music, ends in UpdateMusic,
 * which records the moment the loop becomes audible.
 */
#include "platform/services/SoundService.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/services/SoundBank.h"
#include "platform/services/SoundMixer.h"

namespace services {

void SoundService::Play(const std::string& name, int semitones) {
    // The name is checked before Heard, so a wrong name is logged even in a muted run.
    if (!SoundBank::IsEffect(name)) {
        engine::Log::Write("sound: there is no sound named '" + name + "'");
        return;
    }
    if (!Heard()) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    if (semitones != 0) params["pitch"] = semitones;
    log_.Record(kService, name, std::move(params));
    if (mixer_) mixer_->Play(name, semitones);
}

void SoundService::StartMusic() {
    musicWanted_ = true;
    UpdateMusic();
}

void SoundService::StopMusic() {
    musicWanted_ = false;
    UpdateMusic();
}

void SoundService::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (mixer_) mixer_->SetVolume(silenced_ ? 0 : volume_);
    UpdateMusic();
}

void SoundService::SetSilenced(bool silenced) {
    silenced_ = silenced;
    // Setting the same volume again pushes the mute, or its end, to the mixer and updates the
    // music.
    SetVolume(volume_);
}

void SoundService::SetMixer(std::shared_ptr<SoundMixer> mixer) {
    mixer_ = std::move(mixer);
    if (!mixer_) return;
    mixer_->SetVolume(silenced_ ? 0 : volume_);
    mixer_->SetMusic(musicWanted_);
}

void SoundService::UpdateMusic() {
    bool heard = musicWanted_ && Heard();
    if (heard && !musicHeard_) log_.Record(kService, SoundBank::kMusic, nlohmann::ordered_json::object());
    musicHeard_ = heard;
    if (mixer_) mixer_->SetMusic(musicWanted_);
}

} // namespace services
