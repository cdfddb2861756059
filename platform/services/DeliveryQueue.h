// Where the services' answers wait for a later frame. A service posts each result or notification with the
// game-clock time it is due; Pump, called once a frame with the game clock, runs the due ones in order of
// due time, then of posting. Nothing posted during a call is run inside it: the earliest is the next Pump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/services/Owner.h"

namespace services {

class DeliveryQueue {
  public:
    // Runs `deliver` at the first later Pump whose clock has reached `due`, unless `owner` is gone by then.
    void Post(double due, OwnerToken owner, std::function<void()> deliver);
    // Due `delay` seconds after the clock of the latest Pump.
    void PostIn(double delay, OwnerToken owner, std::function<void()> deliver) {
        Post(now_ + delay, std::move(owner), std::move(deliver));
    }

    // Runs what is due by `now` and was posted before this call. A delivery that throws is logged and
    // ends alone; the rest still run.
    void Pump(double now);

    // The clock of the latest Pump: the time a service stamps a request made during this frame with.
    double Now() const { return now_; }
    // Deliveries not yet run, including those whose owner has gone.
    std::size_t Pending() const { return waiting_.size(); }
    // Drops every waiting delivery.
    void Clear() { waiting_.clear(); }

  private:
    struct Delivery {
        double due;
        uint64_t order;
        OwnerToken owner;
        std::function<void()> deliver;
    };

    double now_ = 0;
    uint64_t nextOrder_ = 0;
    std::vector<Delivery> waiting_;
};

} // namespace services
