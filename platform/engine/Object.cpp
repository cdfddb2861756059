#include "platform/engine/Object.h"

#include <vector>

namespace engine {
namespace {

struct Entry {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Index 0 stays empty so that a default id never resolves. Never freed: objects still alive when the
// program exits are destroyed after every other static.
std::vector<Entry>& Table() {
    static auto* table = new std::vector<Entry>(1);
    return *table;
}

std::vector<uint32_t>& FreeIndices() {
    static auto* free = new std::vector<uint32_t>;
    return *free;
}

} // namespace

Object::Object() {
    auto& table = Table();
    uint32_t index;
    if (!FreeIndices().empty()) {
        index = FreeIndices().back();
        FreeIndices().pop_back();
    } else {
        index = static_cast<uint32_t>(table.size());
        table.push_back({});
    }
    table[index].object = this;
    id_ = {index, table[index].generation};
}

Object::~Object() {
    Unregister();
}

void Object::Unregister() {
    if (id_.index == 0) return;
    Entry& entry = Table()[id_.index];
    if (entry.object == this) {
        entry.object = nullptr;
        ++entry.generation;
        FreeIndices().push_back(id_.index);
    }
    id_ = {};
}

Object* LookupObject(ObjectId id) {
    if (id.index == 0 || id.index >= Table().size()) return nullptr;
    const Entry& entry = Table()[id.index];
    return entry.generation == id.generation ? entry.object : nullptr;
}

Object* Object::Lookup(ObjectId id) {
    return LookupObject(id);
}

} // namespace engine
