/*
 * Stores each line in the current world's state first and only then prints it to stderr if the
 * echo allows, so a silenced line can still be taken. Lines and echo belong to one world, and a
 * new world echoes everything until told otherwise.
 */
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
    Echo echo = Echo::Everything;
};

State& Shared() {
    return World::Current().Local<State>();
}

void Keep(State& state, const std::string& line) {
    state.recent.push_back(line);
    if (state.recent.size() > kKeptLines) state.recent.pop_front();
}

} // namespace

void Write(const std::string& line) {
    State& state = Shared();
    Keep(state, line);
    if (state.echo == Echo::Everything) std::fprintf(stderr, "%s\n", line.c_str());
}

void Problem(const std::string& line) {
    State& state = Shared();
    Keep(state, line);
    if (state.echo != Echo::Nothing) std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<std::string> TakeRecent() {
    // Leaves an empty deque behind, so no line is returned twice.
    auto lines = std::exchange(Shared().recent, {});
    return {lines.begin(), lines.end()};
}

void SetEcho(Echo echo) {
    Shared().echo = echo;
}

void SetEcho(bool echoToStderr) {
    SetEcho(echoToStderr ? Echo::Everything : Echo::Problems);
}

} // namespace engine::Log
