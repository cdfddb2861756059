// Debug page: switch the player's level-list variant.
#pragma once

#include "devtools/DevToolMain.h"
#include "platform/engine/Dropdown.h"

class DevTool_ABSelect : public DevToolMain {
  public:
    engine::Ref<engine::Dropdown> dropdown;

    void Open() override;
    void Save() override;
};
