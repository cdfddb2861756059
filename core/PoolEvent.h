// The return channel of pooled objects, apart from the game's event bus.
#pragma once

#include "core/Event.h"

namespace engine {
class GameObject;
}

class PoolEvent {
  public:
    PoolEvent() = delete;

    static Event<engine::GameObject*> RevertPool;
};
