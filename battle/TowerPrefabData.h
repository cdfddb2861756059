// The catalogue of floor templates, in groups. Group 1 is the floor set of a tower the hero has taken.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Template.h"

class TowerPrefabData {
  public:
    struct TowerGroup {
        std::string className;
        std::vector<engine::Template> towerPrefab;
    };

    std::vector<TowerGroup> towerGroups;

    // None when either index is outside the catalogue.
    const engine::Template* GetPrefab(int groupId, int id) const;
};
