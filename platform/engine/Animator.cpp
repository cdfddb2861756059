/*
 * Keeps a trigger pending until the next frame hook: SetTrigger records it and restarts the state
 * clock, and OnFrame drops what is pending and then advances the clock unless time is resting.
 */
#include "platform/engine/Animator.h"

#include "platform/engine/Time.h"

namespace engine {
namespace {

template <class Map>
auto ValueOr(const Map& map, const std::string& name, typename Map::mapped_type fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

} // namespace

void Animator::SetTrigger(const std::string& name) {
    pending_.insert(name);
    lastTrigger_ = name;
    history_.push_back(name);
    // A ninth trigger pushes out the oldest.
    if (history_.size() > kHistoryLength) history_.pop_front();
    stateTime = 0;
    Time::NoteActivity();
}

void Animator::OnFrame() {
    pending_.clear();
    if (!Time::resting()) stateTime += Time::deltaTime();
}

} // namespace engine
