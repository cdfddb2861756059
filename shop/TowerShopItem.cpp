/*
 * Shows one shop tile and its highlight. A tap only raises TowerShopItemSelect with the tile's
 * look name; each enabled tile listens and grows or shrinks by comparing that name with its own,
 * so the highlight moves without tiles knowing each other. Badges change only when a caller asks.
 * SetSceneData has to come first, because scaling and moving work from the sizes and offsets it
 * records.
 */
#include "shop/TowerShopItem.h"

#include "core/EventManager.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Widget.h"
#include "shop/ItemData.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) object->SetActive(value);
}

} // namespace

void TowerShopItem::SetSceneData(std::string towerNameValue, const Badges& badges) {
    towerName = std::move(towerNameValue);
    unselected = badges.unselected;
    selected = badges.selected;
    locked = badges.locked;
    bought = badges.bought;
    warning = badges.warning;
    free = badges.free;
    price = badges.price;
    widgets_.clear();
    std::vector<engine::Widget*> all = gameObject()->GetComponentsInChildren<engine::Widget>(true);
    if (!all.empty()) center_ = all.front()->center;
    // These count as the measures at scale 1. FollowScale multiplies them afresh each time, so
    // repeated scaling does not add up.
    for (engine::Widget* widget : all)
        widgets_.push_back({widget, widget->size, widget->center - center_});
}

void TowerShopItem::OnEnable() {
    events_ += EventManager::TowerShopItemSelect.Connect(this, &TowerShopItem::ItemSelectControl);
}

void TowerShopItem::OnDisable() {
    events_.Clear();
}

void TowerShopItem::SELECT() {
    if (EventManager::TowerShopItemSelect.Count() > 0) EventManager::TowerShopItemSelect.Raise(towerName);
}

void TowerShopItem::ItemSelectControl(std::string name) {
    if (name == towerName)
        Select(0.5f);
    else
        Unselect(0.3f);
}

void TowerShopItem::Select(float duration) {
    ScaleTo(kSelectedScale, duration);
    Show(unselected, false);
    Show(selected, true);
}

void TowerShopItem::Unselect(float duration) {
    ScaleTo(1, duration);
    Show(unselected, true);
    Show(selected, false);
}

void TowerShopItem::Purchased() {
    Show(warning, false);
    Show(locked, false);
    Show(free, false);
}

void TowerShopItem::Selected(bool value) {
    Show(bought, value);
}

void TowerShopItem::Warning() {
    Show(warning, true);
}

void TowerShopItem::WarningClose() {
    Show(warning, false);
}

std::string TowerShopItem::PriceCaption(const ItemData& item) {
    return item.price == ItemData::kSocialPrice ? "VISIT" : std::to_string(item.price);
}

void TowerShopItem::ShowOffer(const ItemData& item) {
    if (price) price->text = PriceCaption(item);
    // An owned look keeps its caption but gets no offer badge; Purchased is what hides those.
    if (item.purchased) return;
    bool social = item.price == ItemData::kSocialPrice;
    Show(locked, !social);
    Show(free, social);
}

void TowerShopItem::MoveTo(engine::Vec2 spot) {
    center_ = spot;
    FollowScale();
}

void TowerShopItem::ScaleTo(float scale, float duration) {
    // A scale tween still running would go on writing against the new one.
    engine::Tween::KillAll(transform());
    if (duration <= 0) {
        transform()->SetLocalScale(engine::Vec3::One() * scale);
        // No tween update runs on this path, so the widgets are brought along here.
        FollowScale();
        return;
    }
    engine::Tween::Scale(transform(), engine::Vec3::One() * scale, duration).OnUpdate(*this, [this] {
        FollowScale();
    });
}

// Screen widgets are sized in pixels, not by the transform: they follow the tile's scale here.
void TowerShopItem::FollowScale() {
    float k = transform()->localScale().x;
    for (Sized& sized : widgets_) {
        if (!sized.widget) continue;
        sized.widget->size = sized.size * k;
        // At scale 1.1 a widget 10 px right of the centre lands 11 px right of it.
        sized.widget->center = center_ + sized.offset * k;
    }
}
