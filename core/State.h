// One phase of a stateful component. A fresh state is made for every transition; it acts on its owner's
// scene object and may outlive its turn as current while routines or callbacks still hold it.
#pragma once

#include <string>

#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class State {
  public:
    explicit State(engine::GameObject* attachedObj);
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The state's class name, as the dump and the logs show it.
    virtual std::string Name() const = 0;

    engine::Transform* transform() const;
    // A state never moves its object by swapping transforms.
    void SetTransform(engine::Transform*) {}

    virtual void TickFixed() {}
    virtual void Tick() {}
    virtual void TickLate() {}
    virtual void OnStateDone() {}
    virtual void OnStateEnter() {}
    virtual void OnStateExit() {}

    void LoadScene(const std::string& sceneName);
    void RestartScene();

  protected:
    // Weak: a state kept alive by a late callback must not reach into a destroyed object.
    const engine::Ref<engine::GameObject> attachedObj;
};
