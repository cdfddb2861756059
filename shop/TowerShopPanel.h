// The tower shop. For now only what every level relies on: at a level's start every tower shows the look
// in use. The shop's tiles, prices and purchases come later.
#pragma once

#include <string>

#include "core/Event.h"
#include "platform/engine/Component.h"

class GameManager;

class TowerShopPanel : public engine::Component {
  public:
    // The look in use; the first look is owned from the start.
    std::string lookInUse = "Classic";

    void OnEnable() override;
    void OnDisable() override;
    void SetVariable(GameManager* gm);

  private:
    engine::Routine f_SetVariable();
    Connections events_; // ended in the disabled hook, and with the component
};
