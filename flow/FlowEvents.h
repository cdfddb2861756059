// The bus's event that hands every listener the game manager as a level starts (the rest are in
// core/EventManager.h and battle/BattleEvents.h).
#pragma once

#include "core/EventManager.h"

class GameManager;

namespace EventManager {

extern Event<GameManager*> SetVariable;

} // namespace EventManager
