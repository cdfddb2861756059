// The bus's events that carry a figure, a slot or a tower (the rest are in core/EventManager.h).
#pragma once

#include "core/EventManager.h"

class Character;
class Slot;
class TowerManager;

namespace EventManager {

extern Event<Character*> FightManagerAddCharacter;
extern Event<Character*> CharacterPlace;
extern Event<Character*> CharacterTake;
extern Event<Slot*> LockKeyActive;
extern Event<TowerManager*> TowerManagerIsNextTower;

} // namespace EventManager
