#include "platform/engine/World.h"

#include "platform/engine/detail/Lifecycle.h"
#include "platform/engine/detail/WorldState.h"

namespace engine {

int detail::NewLocalIndex() {
    static int next = 0;
    return next++;
}

World::World(const WorldDef& def)
    : previous_(current_), def_(def), objects_(std::make_unique<detail::ObjectTable>()),
      state_(std::make_unique<detail::WorldState>()) {
    current_ = this;
    detail::Lifecycle::OpenScenes();
}

World::~World() {
    // Hooks that run now act on this world, whichever is current.
    World* outer = current_ == this ? previous_ : current_;
    current_ = this;
    detail::Lifecycle::DestroyAll();
    // A local's destructor may still reach for another local; it finds it until that one goes too.
    while (!locals_.empty()) {
        std::unique_ptr<Slot> slot = std::move(locals_.back());
        locals_.pop_back();
        index_.erase({slot->type, slot->key});
        slot.reset();
    }
    state_.reset();
    objects_.reset();
    current_ = outer;
}

// Code that runs with no runner (a quick tool, a static torn down at exit) still has a world. It is
// never destroyed, so such code may use it to the very end.
World& World::Fallback() {
    static World* fallback = nullptr;
    if (!fallback) fallback = new World();
    return *fallback;
}

World::Slot* World::Find(int type, const void* key) const {
    auto found = index_.find({type, key});
    return found == index_.end() ? nullptr : found->second;
}

void World::Add(int type, const void* key, std::unique_ptr<Slot> slot) {
    slot->type = type;
    slot->key = key;
    index_[{type, key}] = slot.get();
    locals_.push_back(std::move(slot));
}

} // namespace engine
