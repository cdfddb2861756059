// The tower shop shown before a level: a row of tiles previews looks on every tower, and a look is bought
// with coins, unlocked by the social button, or put to use when owned. Closing puts the look in use back on
// the towers, stores the shop and the record, and shows the figures again; play hides the whole panel.
#pragma once

#include <string>
#include <vector>

#include "core/Event.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "platform/engine/Text.h"
#include "shop/ItemData.h"
#include "shop/TowerShopItem.h"

class CameraManager;
class GameManager;
class GG_UI_CoinPanel;
class TowerShopData;
struct GameData;

class TowerShopPanel : public engine::Component {
  public:
    enum class ButtonType : int { Null = 0, Select = 1, Selected = 2, Buy = 3, Tiktok = 4 };

    static constexpr float kInputLockSeconds = 1;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> shopArea;
    engine::Ref<engine::Button> openButton;
    std::vector<engine::Ref<TowerShopItem>> towerShopItems;
    engine::Ref<engine::GameObject> mainWarning;
    engine::Template confetti;
    GameData* gameData = nullptr;
    TowerShopData* towerShopData = nullptr;
    // The look being previewed; none until the first preview.
    ItemData* currentSelectData = nullptr;
    engine::Ref<engine::GameObject> selectButton;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Text> buyButtonPriceText;
    engine::Ref<engine::GameObject> selectedButton;
    engine::Ref<engine::GameObject> tiktokButton;
    engine::Ref<GG_UI_CoinPanel> coinPanel;
    engine::Ref<CameraManager> cameraManager;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetVariable(GameManager* gm);
    void PlayGame();
    void TowerShopItemSelect(std::string name);
    void StartTowerShopItemSelect(const std::string& name);

    void OPENSHOPAREA();
    void CLOSESHOPAREA();
    void SELECTBUTTON();
    void BUYBUTTON();
    void TIKTOKBUTTON();
    void SELECTEDBUTTON() {}

    void EnableInput() { _isInputAvailable = true; }
    bool IsInputAvailable() const { return _isInputAvailable; }
    void ShopItemUpdate();
    void OpenButton(ButtonType buttonType);
    void SaveShopData(bool isFromClose);
    ItemData* GetItemData(const std::string& className);
    TowerShopItem* GetTowerShopItem(const std::string& className);
    void SetActive(bool value);
    void SetActiveAllCharacter(bool value);

    bool IsOpen() const { return shopArea && shopArea->activeSelf(); }
    const std::string& LookInUse() const;

  private:
    engine::Routine f_SetVariable();
    void ArrangeTiles();
    void ChooseActionButton(const std::string& name);
    void ShowLookInUse();
    void RaiseChangeTowerMesh(const std::string& name, float duration, bool locked);

    bool _isInputAvailable = true;
    Connections events_; // ended in the disabled hook, and with the component
};
