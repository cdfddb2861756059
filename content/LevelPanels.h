// The panels a level offers around play: the tower shop before it starts, the settings window and the rate
// prompt. Each is built under the user-interface root; its buttons are named as the dump lists them.
#pragma once

namespace engine {
class Transform;
}
class RequestStoreReview;
class SettingsPanel;
class TowerShopPanel;
class UIManager;

namespace content {

// The tiles follow the shipped shop's items, in shop order.
TowerShopPanel* AddTowerShop(engine::Transform* parent);
// Hands itself to `ui`, which gives it the saved record at each level start.
SettingsPanel* AddSettings(engine::Transform* parent, UIManager& ui);
RequestStoreReview* AddReviewPrompt(engine::Transform* parent);

} // namespace content
