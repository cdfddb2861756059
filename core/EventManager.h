// The static events through which the game's components talk; their handlers live in the current world.
// A subscriber connects when enabled and clears its connections when disabled; they end with it anyway:
//   events_ += EventManager::SetVariable.Connect(this, &Character::SetVariable);   // OnEnable
//   events_.Clear();                                                                // OnDisable
// An event that carries a figure, a slot, a tower or the game manager is declared beside that type's
// folder (battle/BattleEvents.h, flow/FlowEvents.h), so this bus names no type above core.
#pragma once

#include <string>

#include "core/Event.h"

namespace engine {
class Transform;
}

namespace EventManager {

extern Event<> AwakeGame;
extern Event<> StartGame;
extern Event<> WinGame;
extern Event<> LoseGame;
extern Event<bool> GameOver;
extern Event<> PlayGame;
extern Event<> CameraMoveNextPoint;
extern Event<engine::Transform*> CameraMoveManuelPos;
extern Event<> CameraMoveCompleted;
extern Event<> FightManagerControlArena;
extern Event<> FightManagerCompleted;
extern Event<> PlayerPlace;
extern Event<> PlayerTake;
extern Event<int> SetChest;
extern Event<> LockFightWinAdd;
extern Event<> UpgradeManagerComplate;
extern Event<std::string> TowerShopItemSelect;
extern Event<std::string, float, bool> ChangeTowerMesh;

} // namespace EventManager
