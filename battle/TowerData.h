// One floor record of a tower: which template builds it and the floor built from it.
#pragma once

#include "platform/engine/Ref.h"

class Tower;

struct TowerData {
    int groupID = 0;
    int prefabID = 0;
    engine::Ref<Tower> tower;
};
