// The static events through which the game's components talk; their handlers live in the current world.
// A subscriber connects when enabled and clears its connections when disabled; they end with it anyway:
//   events_ += EventManager::SetVariable.Connect(this, &Character::SetVariable);   // OnEnable
//   events_.Clear();                                                                // OnDisable
#pragma once

#include <string>

#include "core/Event.h"

namespace engine {
class Transform;
}
class GameManager;
class Character;
class Slot;
class TowerManager;

class EventManager {
  public:
    EventManager() = delete;

    static Event<GameManager*> SetVariable;
    static Event<> AwakeGame;
    static Event<> StartGame;
    static Event<> WinGame;
    static Event<> LoseGame;
    static Event<bool> GameOver;
    static Event<> PlayGame;
    static Event<> CameraMoveNextPoint;
    static Event<engine::Transform*> CameraMoveManuelPos;
    static Event<> CameraMoveCompleted;
    static Event<Character*> FightManagerAddCharacter;
    static Event<> FightManagerControlArena;
    static Event<> FightManagerCompleted;
    static Event<Character*> CharacterPlace;
    static Event<Character*> CharacterTake;
    static Event<> PlayerPlace;
    static Event<> PlayerTake;
    static Event<int> SetChest;
    static Event<> LockFightWinAdd;
    static Event<Slot*> LockKeyActive;
    static Event<TowerManager*> TowerManagerIsNextTower;
    static Event<> UpgradeManagerComplate;
    static Event<std::string> TowerShopItemSelect;
    static Event<std::string, float, bool> ChangeTowerMesh;
};
