/*
 * Defines the one instance of each event the header declares extern, so all users connect to and
 * raise the same objects; a new event needs both lines.
 */
#include "core/EventManager.h"

namespace EventManager {

Event<> AwakeGame;
Event<> StartGame;
Event<> WinGame;
Event<> LoseGame;
Event<bool> GameOver;
Event<> PlayGame;
Event<> CameraMoveNextPoint;
Event<engine::Transform*> CameraMoveManuelPos;
Event<> CameraMoveCompleted;
Event<> FightManagerControlArena;
Event<> FightManagerCompleted;
Event<> PlayerPlace;
Event<> PlayerTake;
Event<int> SetChest;
Event<> LockFightWinAdd;
Event<> UpgradeManagerComplate;
Event<std::string> TowerShopItemSelect;
Event<std::string, float, bool> ChangeTowerMesh;

} // namespace EventManager
