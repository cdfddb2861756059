/*
 * Defines the game's shared events, one object each for the whole program. Handlers are looked up
 * in the current world on use, so constructing these objects at start-up needs no world.
 */
#include "core/EventManager.h"

Event<GameManager*> EventManager::SetVariable;
Event<> EventManager::AwakeGame;
Event<> EventManager::StartGame;
Event<> EventManager::WinGame;
Event<> EventManager::LoseGame;
Event<bool> EventManager::GameOver;
Event<> EventManager::PlayGame;
Event<> EventManager::CameraMoveNextPoint;
Event<engine::Transform*> EventManager::CameraMoveManuelPos;
Event<> EventManager::CameraMoveCompleted;
Event<Character*> EventManager::FightManagerAddCharacter;
Event<> EventManager::FightManagerControlArena;
Event<> EventManager::FightManagerCompleted;
Event<Character*> EventManager::CharacterPlace;
Event<Character*> EventManager::CharacterTake;
Event<> EventManager::PlayerPlace;
Event<> EventManager::PlayerTake;
Event<int> EventManager::SetChest;
Event<> EventManager::LockFightWinAdd;
Event<Slot*> EventManager::LockKeyActive;
Event<TowerManager*> EventManager::TowerManagerIsNextTower;
Event<> EventManager::UpgradeManagerComplate;
// Raise hands its arguments on as lvalues, so each handler gets its own copy of the string.
Event<std::string> EventManager::TowerShopItemSelect;
Event<std::string, float, bool> EventManager::ChangeTowerMesh;
