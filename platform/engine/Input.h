// Pointer and key state for the current frame, fed by a driver (a script now, a window later).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine::Input {
// Went down / is held / went up during this frame.
bool GetPointerDown();
bool GetPointer();
bool GetPointerUp();
// Screen pixels, origin top left.
Vec2 pointerPosition();
bool GetKeyDown(const std::string& key);
bool GetKey(const std::string& key);
// Any key or the pointer held.
bool anyKey();
// Any press, release, move or key came in this frame: a tap whose press and release fell between two frames
// is held by nothing and seen only here.
bool anyEvent();

// Driver side: events queued now are applied, in order, at the next frame's input phase.
void QueuePointerDown(Vec2 screenPoint);
void QueuePointerMove(Vec2 screenPoint);
void QueuePointerUp(Vec2 screenPoint);
void QueueKeyDown(const std::string& key);
void QueueKeyUp(const std::string& key);

// One queued event, as a driver gave it.
struct Event {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Kind kind = Kind::PointerDown;
    Vec2 point;      // pointer events
    std::string key; // key events
};
void Queue(const Event& event);
// The events queued so far, taken out of the queue: a replay drops the live ones for its own.
std::vector<Event> TakeQueued();
// Called at every frame's input phase with the events applied then (often none); a recorder's tap. It
// belongs to the world and ends with it; an empty function removes it.
using Observer = std::function<void(const std::vector<Event>& events)>;
void SetObserver(Observer observer);

// Engine side.
void BeginFrame();
} // namespace engine::Input
