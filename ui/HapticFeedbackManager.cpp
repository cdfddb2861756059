/*
 * Accepts haptic impact requests and does nothing with them.
 */
#include "ui/HapticFeedbackManager.h"

void HapticFeedbackManager::SetHapticImpact(ImpactType) {}
