// The one entry through which the game asks for sound. The stored volume ("sound_volume", 0 to 100, 80
// when absent) and mute switch ("sound_muted", 1: muted) are read at every request, so a change is heard
// at once; the library hears nothing at volume 0 or while muted.
#pragma once

#include <string>

#include "platform/engine/Component.h"

class SoundManager : public engine::Component {
  public:
    static constexpr const char* kVolumeKey = "sound_volume";
    static constexpr const char* kMutedKey = "sound_muted";
    static constexpr int kDefaultVolume = 80;

    // Kept across scene loads; starts the music. Every operation is static and needs no instance.
    void OnCreate() override;

    // An effect by name (services::SoundBank::EffectNames), `semitones` higher than written.
    static void Play(const std::string& name, int semitones = 0);
    static void StartMusic();

    // The stored volume, 0 to 100 (a stored value out of range reads as the nearest end).
    static int Volume();
    static bool IsMuted();
    static void SetVolume(int percent);
    static void SetMuted(bool muted);
};
