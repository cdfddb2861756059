// Debug page: whether the lose panel offers its retry button. The root's save that follows stores it.
#pragma once

#include "devtools/DevToolMain.h"
#include "platform/engine/Toggle.h"

class DevTool_RetryButton : public DevToolMain {
  public:
    engine::Ref<engine::Toggle> toggle;

    void Open() override;
    void Save() override;
};
