/*
 * Holds posted callbacks until Pump picks them one by one, earliest first, dropping those whose
 * owner has gone.
 */
#include "platform/services/DeliveryQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Log.h"

namespace services {

void DeliveryQueue::Post(double due, OwnerToken owner, std::function<void()> deliver) {
    waiting_.push_back({due, nextOrder_++, std::move(owner), std::move(deliver)});
}

void DeliveryQueue::Pump(double now) {
    now_ = now;
    // Orders from this number on belong to posts made during this call: if it is 5, only 0 to 4
    // may run.
    const uint64_t postedBefore = nextOrder_;
    for (;;) {
        // Few deliveries wait at a time, so a scan for the earliest beats keeping them sorted.
        auto next = waiting_.end();
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            if (it->due > now || it->order >= postedBefore) continue;
            if (next == waiting_.end() || it->due < next->due ||
                (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == waiting_.end()) return;
        // The delivery leaves the list before it runs, because its callback may post and so
        // invalidate the iterator. One that throws is therefore not retried.
        Delivery delivery = std::move(*next);
        waiting_.erase(next);
        if (delivery.owner.expired()) continue;
        try {
            delivery.deliver();
        } catch (const std::exception& failure) {
            engine::Log::Write(std::string("services: a delivery failed: ") + failure.what());
        }
    }
}

} // namespace services
