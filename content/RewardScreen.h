// The coin side of a level's interface: the balance at the top, the reward screen inside the win panel
// (amount, chest line, the needle over its 2X-5X scale, the claim and get buttons) and the hint panel.
#pragma once

namespace engine {
class Transform;
}
class GG_UI_CurrencyPanel;
class HelperPanel;

namespace content {

GG_UI_CurrencyPanel* AddCurrencyPanel(engine::Transform* uiRoot, engine::Transform* winContent);
HelperPanel* AddHelperPanel(engine::Transform* uiRoot);
void AddHelperManager();

} // namespace content
