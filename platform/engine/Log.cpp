#include "platform/engine/Log.h"
#include "platform/engine/World.h"

#include <cstdio>
#include <deque>
#include <utility>

namespace engine::Log {
namespace {

// A run that never takes its lines (a long play in the window) keeps only the newest ones.
constexpr size_t kKeptLines = 4096;

struct State {
    std::deque<std::string> recent;
    bool echo = true;
};

State& Shared() {
    return World::Current().Local<State>();
}

} // namespace

void Write(const std::string& line) {
    State& state = Shared();
    state.recent.push_back(line);
    if (state.recent.size() > kKeptLines) state.recent.pop_front();
    if (state.echo) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::vector<std::string> TakeRecent() {
    auto lines = std::exchange(Shared().recent, {});
    return {lines.begin(), lines.end()};
}

void SetEcho(bool echoToStderr) {
    Shared().echo = echoToStderr;
}

bool Echoes() {
    return Shared().echo;
}

} // namespace engine::Log
