// The one entry through which the game asks for vibration. Presets play only while vibration is on (the
// stored int "haptic_enabled", on when absent); the constant pattern and stop always reach the library.
#pragma once

#include "platform/engine/Component.h"

enum class ImpactType : int {
    Heavy = 0,
    Medium = 1,
    Light = 2,
    Success = 3,
    Failure = 4,
    Warning = 5,
    Soft = 6,
    Selection = 7,
    Rigid = 8,
    None = 9,
};

class HapticFeedbackManager : public engine::Component {
  public:
    static constexpr const char* kEnabledKey = "haptic_enabled";

    // Kept across scene loads; every operation is static and needs no instance.
    void OnCreate() override;

    static bool IsHapticFeedbackOn();
    static void SetHapticImpact(ImpactType impactType);
    static void StopHaptic();
    static void SetConstantHapticImpact(float amplitude, float frequency, float duration);

    // The library preset an impact plays; any value outside the table plays a light impact.
    static const char* PresetOf(ImpactType impactType);
};
