// The one entry through which the game asks for vibration. No haptics library is wired in yet, so every
// request is accepted and plays nothing.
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
    static void SetHapticImpact(ImpactType impactType);
};
