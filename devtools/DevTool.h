// The debug menu's root: opened by a hidden button, it forwards open, close, save and restart to its
// pages in order, and saving ends by storing the record once more.
#pragma once

#include <vector>

#include "core/Event.h"
#include "devtools/DevToolMain.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

struct GameData;
class GameManager;

class DevTool : public engine::Component {
  public:
    std::vector<engine::Ref<DevToolMain>> tools;
    engine::Ref<engine::GameObject> devToolPanel;
    engine::Ref<engine::GameObject> devToolHiddenButtonObj;
    GameData* gameData = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void SetVariable(GameManager* gm);
    void OpenDevTool();
    void CloseDevTool();
    void SAVEBUTTON();
    void RESTARTBUTTON();
    bool Shown() const { return devToolPanel && devToolPanel->activeInHierarchy(); }

  private:
    Connections events_; // ended in the disabled hook, and with the component
};
