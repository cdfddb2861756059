#include "sdk/HapticFeedbackManager.h"

void HapticFeedbackManager::SetHapticImpact(ImpactType) {}
