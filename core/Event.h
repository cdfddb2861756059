// A multicast callback list. Handlers are keyed by (receiver, operation); a raise calls the handlers that
// were present when it began, in the order they were added, so handlers may subscribe or unsubscribe freely.
#pragma once

#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace detail {

// Identifies one handler: the receiver's address plus a member operation, a number or a name.
struct HandlerKey {
    const void* receiver = nullptr;
    const std::type_info* kind = nullptr;
    std::array<unsigned char, 16> bits{};
    std::string name;

    friend bool operator==(const HandlerKey& a, const HandlerKey& b) {
        return a.receiver == b.receiver && *a.kind == *b.kind && a.bits == b.bits && a.name == b.name;
    }
};

// The most derived address, so that adding through a base pointer and removing through another matches.
template <class R> const void* ReceiverAddress(R* receiver) {
    if constexpr (std::is_polymorphic_v<R>)
        return receiver ? dynamic_cast<const void*>(receiver) : nullptr;
    else
        return receiver;
}

template <class R> engine::ObjectId ReceiverId(R* receiver) {
    if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<R>>)
        return receiver ? receiver->Id() : engine::ObjectId{};
    else
        return {};
}

template <class C, class Op> HandlerKey MemberKey(const void* receiver, Op op) {
    static_assert(sizeof(Op) <= sizeof(HandlerKey::bits));
    HandlerKey key{receiver, &typeid(C), {}, {}};
    std::memcpy(key.bits.data(), &op, sizeof(Op));
    return key;
}

inline HandlerKey NumberKey(const void* receiver, int id) {
    HandlerKey key{receiver, &typeid(int), {}, {}};
    std::memcpy(key.bits.data(), &id, sizeof(id));
    return key;
}

inline HandlerKey NameKey(const void* receiver, std::string name) {
    return {receiver, &typeid(std::string), {}, std::move(name)};
}

} // namespace detail

template <class... Args> class Event {
  public:
    using Callback = std::function<void(Args...)>;

    template <class R, class C, class... P>
    requires std::derived_from<R, C> && std::is_invocable_v<void (C::*)(P...), R*, Args&...>
    void Add(R* receiver, void (C::*op)(P...)) {
        Append(detail::MemberKey<C>(detail::ReceiverAddress(receiver), op), detail::ReceiverId(receiver),
               [receiver, op](Args... args) { (receiver->*op)(args...); });
    }
    template <class R, class C, class... P>
    requires std::derived_from<R, C>
    void Remove(R* receiver, void (C::*op)(P...)) {
        Erase(detail::MemberKey<C>(detail::ReceiverAddress(receiver), op));
    }

    // Plain callables, keyed by the receiver and a number or a name of the caller's choosing.
    template <class R> void Add(R* receiver, int id, Callback call) {
        Append(detail::NumberKey(detail::ReceiverAddress(receiver), id), detail::ReceiverId(receiver),
               std::move(call));
    }
    template <class R> void Add(R* receiver, const std::string& name, Callback call) {
        Append(detail::NameKey(detail::ReceiverAddress(receiver), name), detail::ReceiverId(receiver),
               std::move(call));
    }
    template <class R> void Remove(R* receiver, int id) {
        Erase(detail::NumberKey(detail::ReceiverAddress(receiver), id));
    }
    template <class R> void Remove(R* receiver, const std::string& name) {
        Erase(detail::NameKey(detail::ReceiverAddress(receiver), name));
    }

    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& handler : snapshot) {
            // A receiver destroyed without unsubscribing (or during this raise) is skipped, never called.
            if (handler->guarded && !engine::Object::Lookup(handler->receiverId)) continue;
            handler->call(args...);
        }
    }

    int Count() const { return static_cast<int>(handlers_.size()); }
    void RemoveAll() { handlers_.clear(); }

  private:
    struct Handler {
        detail::HandlerKey key;
        bool guarded = false;
        engine::ObjectId receiverId;
        Callback call;
    };

    void Append(detail::HandlerKey key, engine::ObjectId receiverId, Callback call) {
        bool guarded = receiverId.index != 0;
        handlers_.push_back(
            std::make_shared<const Handler>(Handler{std::move(key), guarded, receiverId, std::move(call)}));
    }

    void Erase(const detail::HandlerKey& key) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if ((*it)->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<std::shared_ptr<const Handler>> handlers_;
};
