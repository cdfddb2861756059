/*
 * Turns events queued by a driver into the pointer and key state of one frame. The queue functions
 * only append; BeginFrame takes the whole queue, shows it to the observer and applies it in order,
 * so what the getters report changes only there. The state belongs to the current world.
 */
#include "platform/engine/Input.h"
#include "platform/engine/World.h"

#include <set>
#include <utility>
#include <vector>

namespace engine::Input {
namespace {

using Kind = Event::Kind;

// pointerDown, pointerUp, anyEvent and keysDown describe one frame; pointerHeld, position and
// keysHeld carry over to the next.
struct State {
    std::vector<Event> queued;
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    bool anyEvent = false;
    Vec2 position;
    std::set<std::string> keysDown, keysHeld;
    Observer observer;
};

State& S() {
    return World::Current().Local<State>();
}

void Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
    case Kind::PointerDown:
        s.pointerDown = true;
        s.pointerHeld = true;
        s.position = e.point;
        break;
    case Kind::PointerMove:
        s.position = e.point;
        break;
    case Kind::PointerUp:
        // A release counts only if the pointer was held, so a stray one reports nothing.
        s.pointerUp = s.pointerHeld;
        s.pointerHeld = false;
        s.position = e.point;
        break;
    case Kind::KeyDown:
        s.keysDown.insert(e.key);
        s.keysHeld.insert(e.key);
        break;
    case Kind::KeyUp:
        // keysDown keeps the key, so a key pressed and released within one frame is still seen by
        // GetKeyDown, though not by GetKey.
        s.keysHeld.erase(e.key);
        break;
    }
}

} // namespace

bool GetPointerDown() {
    return S().pointerDown;
}
bool GetPointer() {
    return S().pointerHeld;
}
bool GetPointerUp() {
    return S().pointerUp;
}
Vec2 pointerPosition() {
    return S().position;
}
bool GetKeyDown(const std::string& key) {
    return S().keysDown.count(key) > 0;
}
bool GetKey(const std::string& key) {
    return S().keysHeld.count(key) > 0;
}
bool anyKey() {
    return S().pointerHeld || !S().keysHeld.empty();
}
bool anyEvent() {
    return S().anyEvent;
}

void QueuePointerDown(Vec2 p) {
    S().queued.push_back({Kind::PointerDown, p, {}});
}
void QueuePointerMove(Vec2 p) {
    S().queued.push_back({Kind::PointerMove, p, {}});
}
void QueuePointerUp(Vec2 p) {
    S().queued.push_back({Kind::PointerUp, p, {}});
}
void QueueKeyDown(const std::string& key) {
    S().queued.push_back({Kind::KeyDown, {}, key});
}
void QueueKeyUp(const std::string& key) {
    S().queued.push_back({Kind::KeyUp, {}, key});
}

void Queue(const Event& event) {
    S().queued.push_back(event);
}

std::vector<Event> TakeQueued() {
    std::vector<Event> events;
    events.swap(S().queued);
    return events;
}

void SetObserver(Observer observer) {
    S().observer = std::move(observer);
}

void BeginFrame() {
    State& s = S();
    s.pointerDown = s.pointerUp = false;
    s.keysDown.clear();
    std::vector<Event> events;
    // Swapped out before the observer runs, so anything it queues waits for the next frame instead
    // of changing the list being applied.
    events.swap(s.queued);
    s.anyEvent = !events.empty();
    if (s.observer) s.observer(events);
    for (const Event& e : events)
        Apply(e);
}

} // namespace engine::Input
