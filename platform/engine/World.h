// The world a run plays in: its objects, scenes, routines, tweens, delayed calls, input, pressed button,
// physics settings, recent log lines, stored keys and application settings. The runner owns one (a test makes
// its own); destroying it ends everything in it, and the next world starts from nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

namespace detail {
struct WorldState;
struct ObjectTable;
int NewLocalIndex();
template <class T> int LocalIndex() {
    static const int index = NewLocalIndex();
    return index;
}
} // namespace detail

struct PhysicsDef {
    float step = 0.02f; // seconds of game time per physics step
    Vec3 gravity{0, -9.81f, 0};
    float groundY = -50; // a floor under the whole world: falling bodies come to rest on it
};

struct WorldDef {
    float headlessFrame = 1.0f / 60.0f; // a frame without a clock lasts this long
    PhysicsDef physics;
    int screenWidth = 720; // pixels, portrait, origin top left
    int screenHeight = 1280;
};

class World {
  public:
    explicit World(const WorldDef& def = {});
    // Destroys its objects (their hooks run), then its locals, newest first.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The newest live world; free functions such as Instantiate or Tween::Move act on it. Asking with no
    // live world is a programming error: it says so and stops the program.
    static World& Current() { return current_ ? *current_ : NoWorld(); }

    const WorldDef& def() const { return def_; }
    // Unique in the process and renewed whenever a local goes, so that a cache of a local can tell a new
    // world from an old one at the same address.
    uint64_t serial() const { return serial_; }
    PhysicsDef& physics() { return def_.physics; }

    // A value of this world made on first use and destroyed with it, for state that must not outlive a
    // run (the game keeps its shipped data and event handlers here). `key` tells apart several of one type.
    template <class T> T& Local(const void* key = nullptr) {
        if (Slot* slot = Find(detail::LocalIndex<T>(), key)) return static_cast<SlotOf<T>*>(slot)->value;
        auto slot = std::make_unique<SlotOf<T>>();
        T& value = slot->value;
        Add(detail::LocalIndex<T>(), key, std::move(slot));
        return value;
    }

    // Engine side.
    detail::WorldState& state() { return *state_; }
    detail::ObjectTable& objects() { return *objects_; }

  private:
    struct Slot {
        virtual ~Slot() = default;
        int type = 0;
        const void* key = nullptr;
    };
    template <class T> struct SlotOf final : Slot { T value{}; };

    [[noreturn]] static World& NoWorld();
    static void SetCurrent(World* world);
    Slot* Find(int type, const void* key) const;
    void Add(int type, const void* key, std::unique_ptr<Slot> slot);

    static inline World* current_ = nullptr;
    static inline uint64_t lastSerial_ = 0;
    uint64_t serial_ = ++lastSerial_;
    World* previous_ = nullptr;
    WorldDef def_;
    std::unique_ptr<detail::ObjectTable> objects_; // outlives everything else here
    std::unique_ptr<detail::WorldState> state_;
    std::vector<std::unique_ptr<Slot>> locals_; // in the order they were made
    std::vector<Slot*> byType_; // the locals without a key, by type: the ones asked for every frame
    std::map<std::pair<int, const void*>, Slot*> index_;
};

} // namespace engine
