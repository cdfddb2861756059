// The templates that levels are built from: floors, figures, pickups, locks, keys, chests and effects.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Template.h"

class TowerPrefabData;

namespace content {

// Materials shared by every level: the level manager recolours the enemy ones per theme.
struct SharedMaterials {
    engine::MaterialRef enemy;
    engine::MaterialRef enemyTower;
    engine::MaterialRef heroTower;
    engine::MaterialRef hero;
    engine::MaterialRef boss;
    engine::MaterialRef pickup;
    engine::MaterialRef lock;
    engine::MaterialRef chest;
    engine::MaterialRef confetti;
    engine::MaterialRef accent; // the theme's accent, set as a level is built: the win's confetti
};
SharedMaterials& Materials();

// Floor templates by group: group 0 the enemy side, group 1 the hero side, with the same ids in both.
enum FloorId { kSingleEnemyFloor = 0, kPairEnemyFloor = 1, kEmptyFloor = 2, kBossFloor = 3, kFloorIds = 4 };
std::shared_ptr<TowerPrefabData> FloorCatalogue();

// A figure of a look ("Normal", "Fat", "Muscle", "Boss" or "Hero") with its power.
engine::Template FigureTemplate(const std::string& look, int power);
engine::Template UpgradeTemplate();
engine::Template LockTemplate();
engine::Template KeyTemplate();
engine::Template ChestTemplate();
engine::Template ConfettiTemplate();
// A small tower in a floor look for the house adverts: three floors and the hero on top, a unit high, its
// foot at the root.
void BuildAdTower(engine::GameObject& root, const std::string& look);
engine::Template UpgradeFxTemplate();

// The tower looks the floors can wear; the first is the one shown before the shop picks one.
const std::vector<std::string>& TowerLooks();

} // namespace content
