// Dresses a figure: the outfit pieces of each upgrade kind and the cloak, switched on and never off.
#pragma once

#include <string>
#include <vector>

#include "core/UpgradeType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class Character;

class CharacterUpgradeManager : public engine::Component {
  public:
    struct UpgradeObjectData {
        std::string className;
        UpgradeType upgradeType = UpgradeType::Null;
        std::vector<engine::Ref<engine::GameObject>> mesh;
    };

    engine::Ref<Character> character;
    std::vector<UpgradeObjectData> upgradeObjectDatas;

    void OpenUpgrade(UpgradeType type);
    void OpenCloak();
    void OpenLockKey();
    // Authoring: labels every record with the name of its kind.
    void OnValidate();

    // The cloak is set by the figure's template.
    void SetCloak(engine::Ref<engine::GameObject> object) { cloak = object; }
    engine::Ref<engine::GameObject> GetCloak() const { return cloak; }

  private:
    engine::Ref<engine::GameObject> cloak;
};
