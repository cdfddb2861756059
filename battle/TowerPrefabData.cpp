/*
 * Checks the group before the position inside it, since groups differ in length, and returns a
 * pointer into the catalogue's own storage.
 */
#include "battle/TowerPrefabData.h"

const engine::Template* TowerPrefabData::GetPrefab(int groupId, int id) const {
    if (groupId < 0 || groupId >= static_cast<int>(towerGroups.size())) return nullptr;
    const auto& prefabs = towerGroups[groupId].towerPrefab;
    if (id < 0 || id >= static_cast<int>(prefabs.size())) return nullptr;
    return &prefabs[id];
}
