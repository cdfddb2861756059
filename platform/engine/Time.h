// The engine clock. `time` is the game time at the start of the current frame.
#pragma once

#include <cstdint>

namespace engine::Time {
double time();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
int64_t frameCount();
// The clock of looping motions that only decorate (a figure's idle sway, a button that breathes, a key
// turning): `time` less the seconds spent at rest, when nothing happened for a while and they stand still,
// so that a screen left alone stops changing and need not be drawn. The game's own clock runs on.
double ambientTime();
bool resting();
// After this many seconds with no input, tween, animation trigger or scene load the world rests; 0 (as
// worlds start) never. A window sets it; a run without one keeps its motions going as they always went.
void SetRestAfter(float seconds);
float restAfter();
// Something happened that a player sees move: the rest ends.
void NoteActivity();
} // namespace engine::Time
