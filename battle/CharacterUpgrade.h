// An upgrade pickup on a slot of the hero's tower: it adds to, multiplies or adds a percentage of the
// power of the figure put on that slot, then removes itself.
#pragma once

#include <string>
#include <vector>

#include "core/UpgradeType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace engine {
class Text;
}
class Character;

class CharacterUpgrade : public engine::Component {
  public:
    struct UpgradeData {
        std::string className;
        UpgradeType upgradeType = UpgradeType::Null;
        engine::Ref<engine::GameObject> mesh;
    };

    float value = 0;
    UpgradeType upgradeType = UpgradeType::Null;
    std::vector<UpgradeData> upgradeDatas;
    engine::Ref<engine::GameObject> mesh;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::GameObject> sparkle;
    engine::Template upgradeFx;

    void OnStart() override;

    void WriteInfo();
    void OpenMesh();
    float CalculateOperation(float characterHealt) const;
    void Upgrade(Character* character);
    // Authoring: labels every record with the name of its kind.
    void OnValidate();

    // The power stored from an upgraded value: truncated toward zero, held inside the 32-bit range.
    static int32_t ToHealt(float value, int32_t whenNotANumber);
    // The label text for a kind and value.
    static std::string InfoText(UpgradeType type, float value);
};
