// One instance of a component type, found in the scene or made on first use. T names itself through
// `static constexpr const char* kTypeName` (for example "Corvane.SDKManager").
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"

namespace Corvane {

template <class T> class Singleton : public engine::Component {
  public:
    static T* Instance() {
        if (T* live = _instance.get()) return live;
        if (T* found = engine::FindObjectOfType<T>()) {
            _instance = found;
            return found;
        }
        engine::GameObject* object = engine::CreateObject(T::kTypeName);
        T* made = object->AddComponent<T>();
        _instance = made;
        return made;
    }

    void OnCreate() override {
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = self;
        } else if (_instance.get() != self) {
            engine::Destroy(gameObject());
        }
    }

  private:
    static inline engine::Ref<T> _instance;
};

} // namespace Corvane
