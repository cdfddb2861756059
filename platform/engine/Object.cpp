#include "platform/engine/Object.h"

#include "platform/engine/World.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {
namespace {

detail::ObjectTable& Table() {
    return World::Current().objects();
}

// Generations are never handed out twice in a process, so a reference kept from a world that is gone
// (a static, a test's leftover) reads as none in the next world instead of finding a stranger.
uint32_t NewGeneration() {
    static uint32_t next = 0;
    return ++next;
}

} // namespace

Object::Object() {
    auto& table = Table();
    uint32_t index;
    if (!table.freeIndices.empty()) {
        index = table.freeIndices.back();
        table.freeIndices.pop_back();
    } else {
        index = static_cast<uint32_t>(table.entries.size());
        table.entries.push_back({nullptr, NewGeneration()});
    }
    table.entries[index].object = this;
    id_ = {index, table.entries[index].generation};
}

Object::~Object() {
    Unregister();
}

// An object is unregistered in the world that made it: a world makes itself current while it tears down.
void Object::Unregister() {
    if (id_.index == 0) return;
    auto& table = Table();
    if (id_.index < table.entries.size()) {
        auto& entry = table.entries[id_.index];
        if (entry.object == this) {
            entry.object = nullptr;
            entry.generation = NewGeneration();
            table.freeIndices.push_back(id_.index);
        }
    }
    id_ = {};
}

} // namespace engine
