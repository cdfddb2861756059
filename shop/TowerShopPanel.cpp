/*
 * Keeps the previewed look, the look in use and the coin balance in step with the tiles, the
 * action buttons and the towers. A tile tap arrives as an event, ChooseActionButton picks the
 * button that fits the look, and pressing that button changes the shop data, refreshes the tiles
 * and saves. OnStart loads the stored list, and SetVariable brings the game data, without which
 * nothing can be bought. Preview and purchase share currentSelectData, a pointer to a shop item,
 * so what is set through it is what gets saved.
 */
#include "shop/TowerShopPanel.h"

#include <algorithm>

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "core/SaveManager.h"
#include "flow/CameraManager.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Untrusted.h"
#include "sdk/SdkServices.h"
#include "sdk/SoundManager.h"
#include "shop/TowerShopData.h"
#include "ui/GG_UI_CoinPanel.h"
#include "ui/GG_UI_CurrencyPanel.h"

namespace {

// The timer's name: CancelInvoke and Invoke must use the same one for a new tap to replace the
// pending unlock.
const char* const kEnableInput = "EnableInput";
// LookInUse returns a reference, so the empty answer needs a string that outlives the call.
const std::string kNone;

void Show(engine::GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

} // namespace

void TowerShopPanel::OnStart() {
    if (!towerShopData) return;
    towerShopData->Load();
    ArrangeTiles();
}

// The stored list decides which looks are offered and in what order: its items take the tiles' places in
// turn, and a look it does not list is not shown.
void TowerShopPanel::ArrangeTiles() {
    // The places are read before any tile moves, since MoveTo overwrites what Spot returns. With
    // tiles A and B standing at the first and second place and a stored order of B, A, B moves to
    // the first and A to the second.
    std::vector<engine::Vec2> spots;
    for (const engine::Ref<TowerShopItem>& tile : towerShopItems)
        if (tile) spots.push_back(tile->Spot());
    std::vector<TowerShopItem*> offered;
    for (const ItemData& item : towerShopData->itemDatas) {
        TowerShopItem* tile = GetTowerShopItem(item.towerName);
        // A look without a tile uses up no place, so the row closes up; the size check keeps the
        // index below within the collected places.
        if (!tile || offered.size() == spots.size()) continue;
        tile->MoveTo(spots[offered.size()]);
        offered.push_back(tile);
    }
    for (const engine::Ref<TowerShopItem>& tile : towerShopItems) {
        if (!tile) continue;
        bool listed = std::find(offered.begin(), offered.end(), tile.get()) != offered.end();
        tile->gameObject()->SetActive(listed);
    }
}

void TowerShopPanel::OnEnable() {
    events_ += EventManager::SetVariable.Connect(this, &TowerShopPanel::SetVariable);
    events_ += EventManager::PlayGame.Connect(this, &TowerShopPanel::PlayGame);
    events_ += EventManager::TowerShopItemSelect.Connect(this, &TowerShopPanel::TowerShopItemSelect);
}

void TowerShopPanel::OnDisable() {
    events_.Clear();
}

const std::string& TowerShopPanel::LookInUse() const {
    return towerShopData ? towerShopData->currentSelectTowerName : kNone;
}

void TowerShopPanel::SetVariable(GameManager* gm) {
    // Without a manager the references already held stay as they are, and the look is still
    // applied.
    if (gm) {
        cameraManager = gm->cameraManager.get();
        gameData = gm->gameData;
        UIManager* ui = gm->uIManager.get();
        if (ui && ui->currencyPanel) coinPanel = ui->currencyPanel->coinPanel.get();
    }
    StartRoutine(f_SetVariable());
}

// At the end of the frame every tower takes the look in use at once.
engine::Routine TowerShopPanel::f_SetVariable() {
    co_await engine::EndOfFrame();
    if (!towerShopData) co_return;
    // The balance is on the label while the shop can be opened.
    if (coinPanel && gameData) coinPanel->SetCoin(gameData->coin);
    ShopItemUpdate();
    StartTowerShopItemSelect(LookInUse());
}

void TowerShopPanel::PlayGame() {
    // Play pressed with the shop open: the figures and the look in use come back first.
    if (IsOpen()) {
        // CLOSESHOPAREA returns at once while the input lock from a tile tap is running, which
        // would leave the figures hidden and the shop area open.
        _isInputAvailable = true;
        CLOSESHOPAREA();
    }
    SetActive(false);
}

void TowerShopPanel::RaiseChangeTowerMesh(const std::string& name, float duration, bool locked) {
    if (EventManager::ChangeTowerMesh.Count() > 0)
        EventManager::ChangeTowerMesh.Raise(name, duration, locked);
}

void TowerShopPanel::ChooseActionButton(const std::string& name) {
    ItemData* item = GetItemData(name);
    // Set even when nothing was found, so an unknown name also clears the preview; the callers
    // test it before they change the towers.
    currentSelectData = item;
    if (!item) {
        engine::Log::Write("shop: no look named " + engine::Quoted(name));
        OpenButton(ButtonType::Null);
        return;
    }
    // Ownership is tested before price, because a look unlocked by a visit keeps its social price
    // and must now offer Select, not another visit.
    if (item->purchased) {
        OpenButton(item->towerName == LookInUse() ? ButtonType::Selected : ButtonType::Select);
    } else if (item->price == ItemData::kSocialPrice) {
        OpenButton(ButtonType::Tiktok);
    } else {
        if (buyButtonPriceText) buyButtonPriceText->text = std::to_string(item->price);
        OpenButton(ButtonType::Buy);
        // The price is shown even when it is out of reach: with 900 coins a look at 1000 shows its
        // button, but the button cannot be pressed.
        if (buyButton) buyButton->interactable = gameData && gameData->coin >= item->price;
    }
}

void TowerShopPanel::TowerShopItemSelect(std::string name) {
    _isInputAvailable = false;
    // Each tap restarts the full lock. After taps at 0 s and 0.8 s the input comes back at 1.8 s;
    // without the cancel the first timer would end it at 1 s.
    CancelInvoke(kEnableInput);
    Invoke(kEnableInput, kInputLockSeconds, [this] { EnableInput(); });
    ChooseActionButton(name);
    // The sink and rise take the second the input lock covers.
    if (currentSelectData) RaiseChangeTowerMesh(name, 0.5f, !currentSelectData->purchased);
}

void TowerShopPanel::StartTowerShopItemSelect(const std::string& name) {
    // The same choice as a tap, but with no input lock and a change of zero duration, for looks
    // applied by the game and not by a tile.
    ChooseActionButton(name);
    if (currentSelectData) RaiseChangeTowerMesh(name, 0, !currentSelectData->purchased);
}

void TowerShopPanel::OPENSHOPAREA() {
    if (cameraManager && cameraManager->shopPoint)
        EventManager::CameraMoveManuelPos.Raise(cameraManager->shopPoint.get());
    // Brings badges and highlight up to date with the current balance before the area becomes
    // visible.
    ShopItemUpdate();
    Show(shopArea.get(), true);
    if (openButton) openButton->gameObject()->SetActive(false);
    SetActiveAllCharacter(false);
}

void TowerShopPanel::CLOSESHOPAREA() {
    if (!_isInputAvailable) return;
    if (cameraManager && !cameraManager->points.empty() && cameraManager->points[0])
        EventManager::CameraMoveManuelPos.Raise(cameraManager->points[0].get());
    Show(shopArea.get(), false);
    if (openButton) openButton->gameObject()->SetActive(true);
    // The towers are touched only when the preview differs from the look in use.
    if (currentSelectData && currentSelectData->towerName != LookInUse()) ShowLookInUse();
    SaveShopData(true);
}

void TowerShopPanel::ShowLookInUse() {
    // Raised as not locked, since a look in use is an owned one.
    RaiseChangeTowerMesh(LookInUse(), 0, false);
}

// One replacement of the store for both keys: a crash between two would leave coins paid for a look not
// owned.
void TowerShopPanel::SaveShopData(bool isFromClose) {
    if (gameData) SaveManager::Write(*gameData);
    if (towerShopData) towerShopData->Write();
    if (gameData || towerShopData) engine::Prefs::Save();
    if (isFromClose) SetActiveAllCharacter(true);
}

void TowerShopPanel::SELECTBUTTON() {
    if (!towerShopData || !currentSelectData || !currentSelectData->purchased) return;
    // Changed before the two calls below, which compare against it: the tile gets its in-use mark
    // and the Select button gives way to Selected.
    towerShopData->currentSelectTowerName = currentSelectData->towerName;
    ShopItemUpdate();
    StartTowerShopItemSelect(LookInUse());
    SaveShopData(false);
}

void TowerShopPanel::BUYBUTTON() {
    // A negative price has to be refused on its own: no balance of zero or more is below -1, and
    // subtracting -1 would add a coin.
    ItemData* item = currentSelectData;
    // The button is offered only when the balance covers the price; a press that slips past it is refused.
    if (!towerShopData || !gameData || !item || item->purchased || item->price < 0 ||
        gameData->coin < item->price) {
        engine::Log::Write("shop: the purchase is refused");
        return;
    }
    if (cameraManager) {
        engine::GameObject* effect = engine::Instantiate(confetti, cameraManager->transform());
        // A child of the camera, placed 5 units along its local z axis, so the burst moves with
        // the view; it is removed after 4 s.
        effect->transform()->SetLocalPosition({0, 0, 5});
        engine::Destroy(effect, 4);
    }
    SoundManager::Play("purchase");
    towerShopData->currentSelectTowerName = item->towerName;
    // Ownership, look in use and balance all change before the refresh, which reads all three, and
    // before the one save that stores them together.
    item->purchased = true;
    int price = item->price;
    gameData->coin -= price;
    ShopItemUpdate();
    StartTowerShopItemSelect(LookInUse());
    // The label gets the old and the new balance: 1200 coins less a price of 1000 passes 1200 and
    // 200, over half a second.
    if (coinPanel) coinPanel->SetCoin(gameData->coin + price, gameData->coin, 0.5f);
    SaveShopData(false);
    ShowLookInUse();
}

void TowerShopPanel::TIKTOKBUTTON() {
    ItemData* item = currentSelectData;
    if (!towerShopData || !item || item->purchased || item->price != ItemData::kSocialPrice) return;
    // Without services no page opens, but the unlock below does not depend on it.
    if (services::Services* all = Corvane::SdkServices::Get())
        all->Links().Open(all->Settings().shopSocialUrl);
    // The visit is not verified.
    towerShopData->currentSelectTowerName = item->towerName;
    item->purchased = true;
    ShopItemUpdate();
    StartTowerShopItemSelect(LookInUse());
    SaveShopData(false);
    ShowLookInUse();
}

void TowerShopPanel::ShopItemUpdate() {
    if (!towerShopData) return;
    bool any = false;
    // Without game data the balance counts as 0, so no priced look is marked affordable.
    int coin = gameData ? gameData->coin : 0;
    for (ItemData& item : towerShopData->itemDatas) {
        TowerShopItem* tile = GetTowerShopItem(item.towerName);
        if (!tile) continue;
        bool inUse = item.towerName == LookInUse();
        // Comes before the branches: it sets the caption for each listed look and the lock or free
        // badge for one not owned.
        tile->ShowOffer(item);
        if (item.purchased) {
            tile->Purchased();
            tile->Selected(inUse);
        } else if (item.price > 0 && coin >= item.price) {
            // With 500 coins this marks unowned looks priced from 1 to 500; the social price never
            // counts as affordable.
            tile->Warning();
            any = true;
        } else {
            tile->WarningClose();
        }
        if (inUse) {
            // All tiles, this one included, drop to normal size first, so a previewed tile loses
            // its highlight and the look in use must be raised after the loop.
            for (const engine::Ref<TowerShopItem>& other : towerShopItems)
                if (other) other->Unselect(0);
            tile->Select(0);
        }
    }
    Show(mainWarning.get(), any);
}

void TowerShopPanel::OpenButton(ButtonType buttonType) {
    // Each button is shown for its own type only, so at most one is visible, and Null hides all
    // four.
    Show(selectButton.get(), buttonType == ButtonType::Select);
    Show(selectedButton.get(), buttonType == ButtonType::Selected);
    if (buyButton) buyButton->gameObject()->SetActive(buttonType == ButtonType::Buy);
    Show(tiktokButton.get(), buttonType == ButtonType::Tiktok);
}

ItemData* TowerShopPanel::GetItemData(const std::string& className) {
    return towerShopData ? towerShopData->Find(className) : nullptr;
}

TowerShopItem* TowerShopPanel::GetTowerShopItem(const std::string& className) {
    for (const engine::Ref<TowerShopItem>& tile : towerShopItems)
        if (tile && tile->TowerName() == className) return tile.get();
    // No tile carries this name; callers skip such a look.
    return nullptr;
}

void TowerShopPanel::SetActive(bool value) {
    Show(panel.get(), value);
}

void TowerShopPanel::SetActiveAllCharacter(bool value) {
    // Switches the figures' visible parts, not the components: off when the shop opens, on again
    // through SaveShopData(true).
    for (Character* figure : engine::FindObjectsOfType<Character>()) {
        if (figure->mesh) figure->mesh->gameObject()->SetActive(value);
        if (figure->canvas) figure->canvas->gameObject()->SetActive(value);
    }
    for (CharacterUpgrade* upgrade : engine::FindObjectsOfType<CharacterUpgrade>()) {
        Show(upgrade->mesh.get(), value);
        Show(upgrade->sparkle.get(), value);
        if (upgrade->infoText) upgrade->infoText->gameObject()->SetActive(value);
    }
}
