/*
 * Defines the single shared instance of each event the header declares extern.
 */
#include "battle/BattleEvents.h"

namespace EventManager {

Event<Character*> FightManagerAddCharacter;
Event<Character*> CharacterPlace;
Event<Character*> CharacterTake;
Event<Slot*> LockKeyActive;
Event<TowerManager*> TowerManagerIsNextTower;

} // namespace EventManager
