// One tile of the shop: tapping it previews its look. Its highlight grows the tile by a tenth; its badges
// say whether the look is locked, affordable, free or in use.
#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
class Widget;
} // namespace engine
struct ItemData;

class TowerShopItem : public engine::Component {
  public:
    struct Badges {
        engine::GameObject* unselected = nullptr;
        engine::GameObject* selected = nullptr;
        engine::GameObject* locked = nullptr;
        engine::GameObject* bought = nullptr;
        engine::GameObject* warning = nullptr;
        engine::GameObject* free = nullptr;
        engine::Text* price = nullptr;
    };

    static constexpr float kSelectedScale = 1.1f;

    // Scene data; the widgets below the tile grow and shrink with its scale.
    void SetSceneData(std::string towerNameValue, const Badges& badges);
    const std::string& TowerName() const { return towerName; }

    void OnEnable() override;
    void OnDisable() override;

    // The tile's button.
    void SELECT();
    void ItemSelectControl(std::string name);
    void Select(float duration);
    void Unselect(float duration);
    void Purchased();
    // Shows or hides the in-use mark.
    void Selected(bool value);
    void Warning();
    void WarningClose();

    // The price on the tile, "VISIT" for a look the social page unlocks.
    static std::string PriceCaption(const ItemData& item);
    // The stored item's price, and for a look not owned whether coins or a visit unlock it.
    void ShowOffer(const ItemData& item);
    // Where the tile stands on the screen, and a move of the whole tile there.
    engine::Vec2 Spot() const { return center_; }
    void MoveTo(engine::Vec2 spot);

  private:
    void ScaleTo(float scale, float duration);
    void FollowScale();

    std::string towerName;
    engine::Ref<engine::GameObject> unselected, selected, locked, bought, warning, free;
    engine::Ref<engine::Text> price;
    struct Sized {
        engine::Ref<engine::Widget> widget;
        engine::Vec2 size;
        engine::Vec2 offset; // from the tile's centre
    };
    std::vector<Sized> widgets_;
    engine::Vec2 center_{};
    Connections events_; // ended in the disabled hook, and with the component
};
