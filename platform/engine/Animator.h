// Receives the game's animation requests. There are no clips: it remembers the last trigger, a short
// history and how long ago the trigger came, so a renderer can play a procedural motion from them.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class Animator final : public Component {
  public:
    static constexpr size_t kHistoryLength = 8;

    void SetTrigger(const std::string& name);
    // Set and not yet taken: triggers are taken by the next frame hook.
    bool IsTriggerSet(const std::string& name) const { return pending_.count(name) > 0; }

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }

    // Empty before the first trigger.
    const std::string& lastTrigger() const { return lastTrigger_; }
    // Oldest first, at most kHistoryLength.
    const std::deque<std::string>& history() const { return history_; }
    // Seconds of game time since the last trigger (or since the animator first ran).
    float stateTime = 0;

    void OnFrame() override;

  private:
    std::string lastTrigger_;
    std::deque<std::string> history_;
    std::set<std::string> pending_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

} // namespace engine
