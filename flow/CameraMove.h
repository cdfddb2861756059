// The camera manager's one state; it has nothing to do on entry.
#pragma once

#include <string>

#include "flow/CameraManagerState.h"

class CameraMove : public CameraManagerState {
  public:
    std::string Name() const override { return "CameraMove"; }
    using CameraManagerState::CameraManagerState;
    void OnStateEnter() override;
};
