// The engine's own systems that the frame loop drives, each defined next to its module.
#pragma once

#include "platform/engine/Math.h"

namespace engine::systems {
bool AdvanceTweens(float deltaTime);  // Tween.cpp: true while any ran
void StepPhysics(float step);         // Physics.cpp: moves the rigid bodies by one physics step
void DispatchPress(Vec2 screenPoint); // Physics.cpp: pressed hook of the object under the pointer
bool PressUI(Vec2 screenPoint);       // Button.cpp: true when a button or a backdrop took the press
void DragUI(Vec2 screenPoint);        // Button.cpp: the held button follows the pointer
void ReleaseUI(Vec2 screenPoint);     // Button.cpp: clicks the pressed button if released over it
void Back();                          // Backdrop.cpp: the topmost backdrop's back, else the application quits
} // namespace engine::systems
