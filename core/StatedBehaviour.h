// Base of every component whose behaviour changes with its phase: the engine's per-frame callbacks are
// handed to the one current state while the matching run flag is set.
#pragma once

#include <memory>
#include <string>

#include "core/State.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class StatedBehaviour : public engine::Component {
  public:
    std::shared_ptr<State> currentState;
    bool runUpdate = false;
    bool runLateUpdate = false;
    bool runFixedUpdate = false;
    std::string objName;

    virtual void SetState(std::shared_ptr<State> state);
    // For an owner that keeps a second state in a field of its own; currentState is left alone.
    virtual void SetState(std::shared_ptr<State> fieldState, std::shared_ptr<State> state);

    void OnCreate() override {}
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnAfterFrame() override;

    void CancelAllUpdates();
};
