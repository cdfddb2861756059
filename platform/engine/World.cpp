#include "platform/engine/World.h"

#include <cstdio>
#include <cstdlib>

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
    SetCurrent(this);
    detail::Lifecycle::OpenScenes();
}

World::~World() {
    // Hooks that run now act on this world, whichever is current.
    World* outer = current_ == this ? previous_ : current_;
    SetCurrent(this);
    detail::Lifecycle::DestroyAll();
    // A local's destructor may still reach for another local; it finds it until that one goes too.
    while (!locals_.empty()) {
        std::unique_ptr<Slot> slot = std::move(locals_.back());
        locals_.pop_back();
        index_.erase({slot->type, slot->key});
        if (!slot->key) byType_[slot->type] = nullptr;
        slot.reset();
        serial_ = ++lastSerial_; // what was cached from this world may be gone now
    }
    state_.reset();
    objects_.reset();
    SetCurrent(outer);
}

void World::SetCurrent(World* world) {
    current_ = world;
    detail::currentObjects = world ? &world->objects_->entries : nullptr;
}

// A hidden world would never end, so what a caller left in it would leak into every later run.
World& World::NoWorld() {
    std::fputs("engine: called without a live world (make an engine::World first)\n", stderr);
    std::abort();
}

World::Slot* World::Find(int type, const void* key) const {
    if (!key) return static_cast<size_t>(type) < byType_.size() ? byType_[type] : nullptr;
    auto found = index_.find({type, key});
    return found == index_.end() ? nullptr : found->second;
}

void World::Add(int type, const void* key, std::unique_ptr<Slot> slot) {
    slot->type = type;
    slot->key = key;
    if (!key) {
        if (static_cast<size_t>(type) >= byType_.size()) byType_.resize(type + 1);
        byType_[type] = slot.get();
    } else {
        index_[{type, key}] = slot.get();
    }
    locals_.push_back(std::move(slot));
}

} // namespace engine
