// The one live instance of an SDK component, kept across scene loads: a second one removes its own object.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace Corvane {

// Call at creation. Returns whether `self` is now the live instance.
template <class T> bool BecomeKeptInstance(engine::Ref<T>& instance, T* self) {
    if (instance && instance.get() != self) {
        engine::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    engine::DontDestroyOnLoad(self->gameObject());
    return true;
}

} // namespace Corvane
