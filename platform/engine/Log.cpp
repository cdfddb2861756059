#include "platform/engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine::Log {
namespace {

struct State {
    std::vector<std::string> recent;
    bool echo = true;
};

// Never destroyed, so objects torn down at exit may still use it.
State& Shared() {
    static State* state = new State;
    return *state;
}

} // namespace

void Write(const std::string& line) {
    State& state = Shared();
    state.recent.push_back(line);
    if (state.echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::vector<std::string> TakeRecent() {
    return std::exchange(Shared().recent, {});
}

void SetEcho(bool echoToStderr) {
    Shared().echo = echoToStderr;
}

} // namespace engine::Log
