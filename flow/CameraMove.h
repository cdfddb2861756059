// The camera manager's one state; it has nothing to do on entry.
#pragma once

#include "core/CameraManagerState.h"

class CameraMove : public CameraManagerState {
  public:
    using CameraManagerState::CameraManagerState;
    void OnStateEnter() override;
};
