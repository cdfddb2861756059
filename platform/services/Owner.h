// The owner of callbacks handed to a service: whatever was registered with an owner is never called once
// the owner is gone (or has ended its registrations), so a dead receiver cannot be reached.
#pragma once

#include <memory>

namespace services {

// What a service keeps of an owner: it reads as expired once the owner has died or ended.
using OwnerToken = std::weak_ptr<const void>;

class Owner {
  public:
    Owner() : alive_(std::make_shared<char>()) {}
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    OwnerToken Token() const { return alive_; }
    // Drops everything registered so far (a component being disabled); later registrations count again.
    void End() { alive_ = std::make_shared<char>(); }

  private:
    std::shared_ptr<char> alive_;
};

inline bool SameOwner(const OwnerToken& a, const OwnerToken& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace services
