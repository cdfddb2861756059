// A multicast callback list. A raise calls the handlers that were present when it began, in the order they
// were added, so handlers may subscribe or unsubscribe freely. The handlers live in the current world and go
// with it. The one way to subscribe is Connect, which hands back a Connection: the handler ends when the
// connection does, so it cannot outlive its owner.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace engine {
class Object;
}

namespace detail {

template <class R> engine::ObjectId ReceiverId(R* receiver) {
    if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<R>>)
        return receiver ? receiver->Id() : engine::ObjectId{};
    else
        return {};
}

} // namespace detail

// Ends one subscription when destroyed or disconnected; harmless once its world is gone.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto disconnect = std::exchange(disconnect_, {})) disconnect();
    }
    bool connected() const { return static_cast<bool>(disconnect_); }

  private:
    std::function<void()> disconnect_;
};

// The subscriptions of one component: made in its enabled hook, cleared in its disabled hook, and ended
// with it in any case.
class Connections {
  public:
    Connections& operator+=(Connection connection) {
        list_.push_back(std::move(connection));
        return *this;
    }
    void Clear() { list_.clear(); }
    int Count() const { return static_cast<int>(list_.size()); }

  private:
    std::vector<Connection> list_;
};

template <class... Args> class Event {
  public:
    using Callback = std::function<void(Args...)>;

    // Calls `op` on `receiver` until the returned connection ends. There is no other way to subscribe:
    // a handler without a connection would outlive whoever added it.
    template <class R, class C, class... P>
    requires std::derived_from<R, C> && std::is_invocable_v<void (C::*)(P...), R*, Args&...>
    [[nodiscard]] Connection Connect(R* receiver, void (C::*op)(P...)) {
        return Subscribe(detail::ReceiverId(receiver),
                         [receiver, op](Args... args) { (receiver->*op)(args...); });
    }
    // Calls `call` until the returned connection ends; never once `receiver`, an engine object, is destroyed.
    template <class R> [[nodiscard]] Connection Connect(R* receiver, Callback call) {
        return Subscribe(detail::ReceiverId(receiver), std::move(call));
    }

    // Handlers added during the raise wait for the next one; handlers removed during it are still
    // called by it (not by a raise begun after the removal) and dropped once no raise is under way.
    void Raise(Args... args) const {
        Handlers& list = List();
        const uint64_t raise = ++list.raises;
        ++list.raising;
        const size_t count = list.handlers.size();
        for (size_t i = 0; i < count; ++i) {
            const Handler& handler = *list.handlers[i];
            if (handler.removed && handler.removedAt < raise) continue;
            // A receiver destroyed without unsubscribing (or during this raise) is skipped, never called.
            if (handler.guarded && !engine::LookupObject(handler.receiverId)) continue;
            handler.call(args...);
        }
        if (--list.raising == 0 && list.removedDuringRaise) list.DropRemoved();
    }

    int Count() const { return List().live; }

  private:
    struct Handler {
        bool guarded = false;
        engine::ObjectId receiverId;
        Callback call;
        uint64_t serial = 0; // in the order handlers were added; a connection's names it
        bool removed = false;
        uint64_t removedAt = 0; // the count of raises begun when it was removed
    };
    // Each handler has a place of its own, so one being called stays put while others come and go. The
    // list stays in serial order; removed handlers are dropped in bulk, so ending many subscriptions (a
    // level torn down) costs each a search, not a shift of all the others.
    struct Handlers {
        std::vector<std::unique_ptr<Handler>> handlers;
        uint64_t nextSerial = 1;
        uint64_t raises = 0; // begun so far
        int raising = 0;     // under way
        int live = 0;
        size_t removedCount = 0;
        bool removedDuringRaise = false;

        void Remove(size_t index) {
            --live;
            ++removedCount;
            handlers[index]->removed = true;
            handlers[index]->removedAt = raises;
            if (raising > 0)
                removedDuringRaise = true;
            else if (removedCount * 2 > handlers.size())
                DropRemoved();
        }
        void DropRemoved() {
            std::erase_if(handlers, [](const auto& h) { return h->removed; });
            removedCount = 0;
            removedDuringRaise = false;
        }
        void RemoveSerial(uint64_t serial) {
            auto found = std::lower_bound(handlers.begin(), handlers.end(), serial,
                                          [](const auto& h, uint64_t s) { return h->serial < s; });
            if (found != handlers.end() && (*found)->serial == serial && !(*found)->removed)
                Remove(static_cast<size_t>(found - handlers.begin()));
        }
    };
    // Held by the world; a connection keeps only a weak hold on it.
    struct Slot {
        std::shared_ptr<Handlers> handlers = std::make_shared<Handlers>();
    };

    const std::shared_ptr<Handlers>& Shared() const {
        engine::World& world = engine::World::Current();
        if (cachedWorld_ != world.serial()) {
            cached_ = &world.Local<Slot>(this).handlers;
            cachedWorld_ = world.serial();
        }
        return *cached_;
    }
    Handlers& List() const { return *Shared(); }

    Connection Subscribe(engine::ObjectId receiverId, Callback call) {
        Handlers& list = List();
        uint64_t serial = list.nextSerial++;
        list.handlers.push_back(
            std::make_unique<Handler>(Handler{receiverId.index != 0, receiverId, std::move(call), serial}));
        ++list.live;
        std::weak_ptr<Handlers> weak = Shared();
        return Connection([weak, serial] {
            if (auto list = weak.lock()) list->RemoveSerial(serial);
        });
    }

    // The handlers last looked up in the world, and that world's serial: a raise skips the search.
    mutable const std::shared_ptr<Handlers>* cached_ = nullptr;
    mutable uint64_t cachedWorld_ = 0;
};
