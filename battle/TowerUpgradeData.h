// One upgrade floor inserted when the hero takes a tower over.
#pragma once

#include "core/UpgradeType.h"

struct TowerUpgradeData {
    bool lockTower = false;
    int lockComplateStep = 0;
    float value = 0;
    UpgradeType upgradeType = UpgradeType::Null;
};
