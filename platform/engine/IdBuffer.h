// A list of ids borrowed from the world and handed back, so that a walk over a copy (hooks and callbacks
// may change the scene under it) allocates nothing once the world has warmed up; nested walks borrow
// another.
#pragma once

#include <vector>

#include "platform/engine/Ref.h"

namespace engine::detail {

struct WorldState;

class IdBuffer {
  public:
    IdBuffer();
    ~IdBuffer();
    IdBuffer(const IdBuffer&) = delete;
    IdBuffer& operator=(const IdBuffer&) = delete;
    std::vector<ObjectId> ids;

  private:
    WorldState* state_;
};

} // namespace engine::detail
