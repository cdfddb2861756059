/*
 * Rumbles through one SDL device: Open tries game controllers first, then haptic devices, and
 * keeps the first that can rumble. Play drives whichever of the two handles was set; at most one
 * is non-null. Device owns that handle and closes it when the Rumble is destroyed.
 */
#include "platform/render/Rumble.h"

#include <SDL.h>

#include <algorithm>

namespace render {

struct Rumble::Device {
    SDL_GameController* controller = nullptr;
    SDL_Haptic* haptic = nullptr;
    ~Device() {
        if (haptic) SDL_HapticClose(haptic);
        if (controller) SDL_GameControllerClose(controller);
    }
};

std::unique_ptr<Rumble> Rumble::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) return nullptr;
    std::unique_ptr<Rumble> rumble(new Rumble());
    rumble->device_ = std::make_unique<Device>();
    for (int i = 0; i < SDL_NumJoysticks() && !rumble->device_->controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller && SDL_GameControllerHasRumble(controller)) {
            rumble->device_->controller = controller;
            const char* name = SDL_GameControllerName(controller);
            rumble->name_ = name ? name : "game controller";
        } else if (controller) {
            SDL_GameControllerClose(controller);
        }
    }
    // Skipped once a controller is held; a haptic device counts only if its simple rumble effect
    // initialises.
    for (int i = 0; i < SDL_NumHaptics() && !rumble->device_->controller && !rumble->device_->haptic; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic && SDL_HapticRumbleInit(haptic) == 0) {
            rumble->device_->haptic = haptic;
            const char* name = SDL_HapticName(i);
            rumble->name_ = name ? name : "haptic device";
        } else if (haptic) {
            SDL_HapticClose(haptic);
        }
    }
    if (!rumble->device_->controller && !rumble->device_->haptic) return nullptr;
    return rumble;
}

// Defaulted here, where Device is complete, because unique_ptr needs the full type to delete it.
Rumble::~Rumble() = default;

void Rumble::Play(float strength, float seconds) {
    float s = std::clamp(strength, 0.0f, 1.0f);
    // Capped at 10 seconds: 0.25 gives 250 ms, while anything under a millisecond truncates to 0
    // and so stops the rumble.
    Uint32 ms = seconds > 0 ? static_cast<Uint32>(std::min(seconds, 10.0f) * 1000) : 0;
    if (device_->controller) {
        Uint16 level = static_cast<Uint16>(s * 0xFFFF);
        // Both motors get the same level; zero levels stop a running rumble.
        SDL_GameControllerRumble(device_->controller, ms ? level : 0, ms ? level : 0, ms);
    } else if (device_->haptic) {
        if (ms)
            SDL_HapticRumblePlay(device_->haptic, s, ms);
        else
            SDL_HapticRumbleStop(device_->haptic);
    }
}

} // namespace render
