// Base of the debug menu's pages. The root hands every page the scene's game manager, then forwards
// open, close, save and restart in page order; a page overrides only what it needs.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class GameManager;

class DevToolMain : public engine::Component {
  public:
    engine::Ref<GameManager> gameManager;

    virtual void SetVariable(GameManager* gm);
    virtual void Open() {}
    virtual void Close() {}
    virtual void Save() {}
    virtual void Restart() {}
};
