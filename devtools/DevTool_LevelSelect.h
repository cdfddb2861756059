// Debug page: jump to any level of the player's variant list. Saving stores the position as both level
// counters and loads that level a moment later, after the other pages and the root have saved.
#pragma once

#include "devtools/DevToolMain.h"
#include "platform/engine/Dropdown.h"

class DevTool_LevelSelect : public DevToolMain {
  public:
    static constexpr float kLoadDelay = 0.1f;
    engine::Ref<engine::Dropdown> dropdown;

    void SetVariable(GameManager* gm) override;
    void Open() override;
    void Save() override;
    void OpenLevel();
};
