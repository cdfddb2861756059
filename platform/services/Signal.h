// A notification with handlers kept per owner. A raise calls the handlers connected when it began, in the
// order they were connected, skipping any whose owner died or that were disconnected during the raise.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/services/Owner.h"

namespace services {

template <class... Args> class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    void Connect(const Owner& owner, Handler handler) {
        Prune();
        slots_.push_back(std::make_shared<Slot>(Slot{owner.Token(), std::move(handler), true}));
    }

    // Removes every handler `owner` connected here.
    void Disconnect(const Owner& owner) {
        OwnerToken token = owner.Token();
        for (auto& slot : slots_)
            if (SameOwner(slot->owner, token)) slot->connected = false;
        Prune();
    }

    void Raise(const Args&... args) {
        auto present = slots_;
        for (auto& slot : present)
            if (slot->connected && !slot->owner.expired()) slot->handler(args...);
    }

    // Handlers whose owners are alive.
    std::size_t Count() const {
        std::size_t live = 0;
        for (auto& slot : slots_)
            if (slot->connected && !slot->owner.expired()) ++live;
        return live;
    }

  private:
    struct Slot {
        OwnerToken owner;
        Handler handler;
        bool connected;
    };

    void Prune() {
        std::erase_if(slots_, [](const auto& slot) { return !slot->connected || slot->owner.expired(); });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
};

} // namespace services
