/*
 * Passes sound requests to the world's sound service, after giving it the volume that the stored
 * settings call for. Every request goes through Library, which reads volume and mute anew; without
 * services the request is dropped, but settings are still stored.
 */
#include "sdk/SoundManager.h"

#include <algorithm>

#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "sdk/SdkServices.h"

namespace {

// The library with the stored settings handed over; null in a world without services.
services::SoundService* Library() {
    services::Services* all = Corvane::SdkServices::Get();
    if (!all) return nullptr;
    services::SoundService& sound = all->Sound();
    // The cast comes before the division, as 80 / 100 in integers would be 0 instead of 0.8.
    // Muting sends 0 and leaves the stored volume alone, so unmuting brings it back.
    sound.SetVolume(SoundManager::IsMuted() ? 0.0f : static_cast<float>(SoundManager::Volume()) / 100);
    return &sound;
}

} // namespace

void SoundManager::OnCreate() {
    engine::DontDestroyOnLoad(gameObject());
    StartMusic();
}

void SoundManager::Play(const std::string& name, int semitones) {
    if (services::SoundService* library = Library()) library->Play(name, semitones);
}

void SoundManager::StartMusic() {
    if (services::SoundService* library = Library()) library->StartMusic();
}

int SoundManager::Volume() {
    return std::clamp(engine::Prefs::GetInt(kVolumeKey, kDefaultVolume), 0, 100);
}

bool SoundManager::IsMuted() {
    return engine::Prefs::GetInt(kMutedKey, 0) == 1;
}

void SoundManager::SetVolume(int percent) {
    engine::Prefs::SetInt(kVolumeKey, std::clamp(percent, 0, 100));
    // Called for its side effect: it hands the new volume to the library now, not at the next
    // sound.
    Library();
}

void SoundManager::SetMuted(bool muted) {
    engine::Prefs::SetInt(kMutedKey, muted ? 1 : 0);
    Library();
}
