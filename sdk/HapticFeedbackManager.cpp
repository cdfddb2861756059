/*
 * Turns an impact type into a preset name and hands it to the haptics service, provided the
 * player's stored setting allows it. Without services, requests do nothing.
 */
#include "sdk/HapticFeedbackManager.h"

#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "sdk/SdkServices.h"

namespace {

services::HapticsService* Library() {
    services::Services* all = Corvane::SdkServices::Get();
    return all ? &all->Haptics() : nullptr;
}

} // namespace

void HapticFeedbackManager::OnCreate() {
    engine::DontDestroyOnLoad(gameObject());
}

bool HapticFeedbackManager::IsHapticFeedbackOn() {
    // A missing key counts as on; a stored value other than 1 counts as off.
    return engine::Prefs::GetInt(kEnabledKey, 1) == 1;
}

const char* HapticFeedbackManager::PresetOf(ImpactType impactType) {
    switch (impactType) {
    case ImpactType::Heavy:
        return "heavy_impact";
    case ImpactType::Medium:
        return "medium_impact";
    case ImpactType::Light:
        return "light_impact";
    case ImpactType::Success:
        return "success";
    case ImpactType::Failure:
        return "failure";
    case ImpactType::Warning:
        return "warning";
    case ImpactType::Soft:
        return "soft_impact";
    case ImpactType::Selection:
        return "selection";
    case ImpactType::Rigid:
        return "rigid_impact";
    case ImpactType::None:
        return "none";
    }
    // Reached only by a number outside the enum, such as a cast 12, which then plays as a light
    // impact.
    return "light_impact";
}

void HapticFeedbackManager::SetHapticImpact(ImpactType impactType) {
    if (!IsHapticFeedbackOn()) return;
    if (services::HapticsService* library = Library()) library->PlayPreset(PresetOf(impactType));
}

void HapticFeedbackManager::StopHaptic() {
    // The setting is not consulted here, so an effect already playing can still be stopped after
    // the player switches haptics off.
    if (services::HapticsService* library = Library()) library->Stop();
}

void HapticFeedbackManager::SetConstantHapticImpact(float amplitude, float frequency, float duration) {
    if (services::HapticsService* library = Library()) library->PlayConstant(amplitude, frequency, duration);
}
