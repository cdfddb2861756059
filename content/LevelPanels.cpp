// Sections: the shop (open button, tiles, action buttons), settings, the rate prompt.
#include "content/LevelPanels.h"

#include "content/Templates.h"
#include "content/Widgets.h"
#include "flow/UIManager.h"
#include "platform/engine/Image.h"
#include "platform/engine/Slider.h"
#include "shop/TowerShopData.h"
#include "shop/TowerShopPanel.h"
#include "shop/TowerShopSystem.h"
#include "ui/RequestStoreReview.h"
#include "ui/SettingsPanel.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;

// Each section's widgets stay inside its own band of ten orders: the shop's run from 30 to 35 (the
// dot and mark of a tile's warning), settings use 40 and 41, the rate prompt 50 and 51. The
// buttons that open the shop and settings sit at 11 and 12, under all three. A new layer in one
// section must stay below the next band's start.
constexpr int kShopOrder = 30;
// The colour of a button that leaves a panel.
constexpr Color kWayOut{0.42f, 0.47f, 0.58f, 1};
constexpr int kSettingsOrder = 40;
constexpr int kRateOrder = 50;

// A hidden panel: the shade, a window of `height` centred at `y`, its title near the top.
GameObject* AddWindow(const std::string& name, Transform* parent, const std::string& title, float y,
                      float height, int order) {
    // The panel must come back with a Backdrop component on it, because OnBack looks one up on
    // this object and uses it without a check.
    GameObject* panel = AddPanel(name + "Content", parent, order);
    Transform* t = panel->transform();
    AddImage("Window", t, {360, y}, {600, height}, {0.2f, 0.23f, 0.36f, 1}, order)->sprite = "panel";
    // y grows downwards, so the window's top is y - height / 2. For settings that is 690 - 410 =
    // 280, which puts the title at 360; for the rate prompt it is 700 - 320 = 380, with the title
    // at 460.
    AddTitle(name + "Title", t, title, y - height / 2 + 80, order + 1);
    return panel;
}

// What the back key does while the panel is the topmost one; the owner is asked only while it lives.
template <class C, class F> void OnBack(GameObject* panel, C* owner, F action) {
    // The lambda holds a Ref and not the raw pointer, since the backdrop keeps it for later and
    // may still have it once the owner is gone. The backdrop has to be on the panel before this
    // call.
    Ref<C> ref(owner);
    panel->GetComponent<engine::Backdrop>()->onBack = [ref, action] {
        if (ref) action(*ref.get());
    };
}

// A component's button: the press reaches the component only while it lives.
template <class C, class F>
engine::Button* AddAction(C* owner, const std::string& name, Transform* parent, Vec2 center, Vec2 size,
                          const std::string& caption, int order, F action) {
    // The button is returned so that the caller can colour it or hand it to the panel that shows
    // and hides it. The action gets the owner by reference at press time, so it needs no captures
    // of its own.
    engine::Button* button = AddButton(name, parent, center, size, caption, order);
    Ref<C> ref(owner);
    button->AddListener([ref, action] {
        if (ref) action(*ref.get());
    });
    return button;
}

// ---- the shop ---------------------------------------------------------------------------------------

// The swatch on a look's tile.
Color Swatch(const std::string& look) {
    // Names are compared exactly, capitals included, with the towerName of the shop's data.
    if (look == "Wood") return {0.66f, 0.44f, 0.24f, 1};
    if (look == "Brick") return {0.72f, 0.26f, 0.18f, 1};
    if (look == "Stone") return {0.55f, 0.55f, 0.58f, 1};
    if (look == "Candy") return {0.98f, 0.45f, 0.66f, 1};
    if (look == "Crystal") return {0.45f, 0.75f, 1.0f, 1};
    if (look == "Gold") return {0.95f, 0.74f, 0.22f, 1};
    // A look with no entry above still gets a visible tile, in plain blue. A new look therefore
    // works without a swatch of its own, but shares this colour with others left out.
    return {0.35f, 0.5f, 0.8f, 1};
}

// Builds one tile around the point `at`. Positions are page coordinates at every depth, not
// offsets from the parent, so each child adds its own shift to `at`. The state marks are grouped
// under plain objects, which lets one SetActive show or hide a whole mark.
TowerShopItem* AddTile(Transform* parent, const ItemData& item, Vec2 at) {
    const std::string& look = item.towerName;
    GameObject* object = engine::CreateObject("Tower Shop Item (" + look + ")", parent);
    auto* tile = object->AddComponent<TowerShopItem>();
    Transform* t = object->transform();
    const int o = kShopOrder + 1;
    TowerShopItem::Badges badges;
    // The two frames lie behind the 146 by 122 button and show only as a rim: 9 pixels wide on
    // each side when selected (164 by 140), 5 when not (156 by 132). Resizing the button means
    // resizing both.
    badges.selected = AddImage("Selected", t, at, {164, 140}, {1.0f, 0.85f, 0.2f, 1}, o, 34)->gameObject();
    badges.unselected =
        AddImage("Unselected", t, at, {156, 132}, {0.2f, 0.22f, 0.32f, 1}, o, 32)->gameObject();
    badges.selected->SetActive(false);
    // The caption is left empty because the look's name and price are separate labels, one above
    // the tile's middle and one below it.
    engine::Button* button = AddButton("ShopTile:" + look, t, at, {146, 122}, "", o + 1);
    button->color = Swatch(look);
    Ref<TowerShopItem> ref(tile);
    button->AddListener([ref] {
        if (ref) ref->SELECT();
    });
    AddLabel("Name", t, at + Vec2{0, -30}, {146, 40}, look, 26, o + 2);
    badges.price =
        AddLabel("Price", t, at + Vec2{0, 10}, {146, 36}, TowerShopItem::PriceCaption(item), 24, o + 2);

    GameObject* locked = engine::CreateObject("Locked", t);
    AddIcon("Lock", locked->transform(), at + Vec2{50, -40}, 34, "lock", o + 3);
    badges.locked = locked;
    // The IN USE strip and the FREE tag further down share the same spot, 44 under the tile's
    // middle, and the same order, so they are meant to be shown one at a time.
    GameObject* bought = engine::CreateObject("Bought", t);
    AddImage("Strip", bought->transform(), at + Vec2{0, 44}, {146, 30}, {0.3f, 0.8f, 0.35f, 1}, o + 3);
    AddLabel("Caption", bought->transform(), at + Vec2{0, 44}, {146, 30}, "IN USE", 20, o + 3);
    badges.bought = bought;
    GameObject* warning = engine::CreateObject("Warning", t);
    AddImage("Dot", warning->transform(), at + Vec2{-56, -46}, {28, 28}, {0.95f, 0.2f, 0.2f, 1}, o + 4);
    AddLabel("Mark", warning->transform(), at + Vec2{-56, -46}, {28, 28}, "!", 22, o + 4);
    badges.warning = warning;
    GameObject* free = engine::CreateObject("Free", t);
    AddImage("Tag", free->transform(), at + Vec2{0, 44}, {90, 28}, {0.2f, 0.65f, 0.95f, 1}, o + 3);
    AddLabel("Caption", free->transform(), at + Vec2{0, 44}, {90, 28}, "FREE", 20, o + 3);
    badges.free = free;
    // Authored as the shop opens on a new installation: a look for coins is locked, one for a visit free.
    locked->SetActive(item.price != ItemData::kSocialPrice);
    // Exactly one of the lock and the FREE tag is on here, as both tests read the same price: a
    // look at kSocialPrice gets the tag, and one at any other price gets the lock.
    free->SetActive(item.price == ItemData::kSocialPrice);
    bought->SetActive(false);
    warning->SetActive(false);
    // This comes last because the badges are handed over as one struct, which has to be filled by
    // then.
    tile->SetSceneData(look, badges);
    return tile;
}

// Select, in use, buy and visit are four buttons on one spot, of which the panel is to show the
// one that fits the chosen look. All four are handed to the panel and start hidden, while CLOSE
// stands beside them and stays on.
void AddActionButtons(TowerShopPanel* shop, Transform* area) {
    const Vec2 at{250, 1110}, size{320, 90};
    const int o = kShopOrder + 2;
    shop->selectButton = AddAction(shop, "SelectButton", area, at, size, "SELECT", o, [](TowerShopPanel& p) {
                             p.SELECTBUTTON();
                         })->gameObject();
    engine::Button* selected = AddAction(shop, "SelectedButton", area, at, size, "IN USE", o,
                                         [](TowerShopPanel& p) { p.SELECTEDBUTTON(); });
    selected->color = {0.5f, 0.55f, 0.6f, 1};
    shop->selectedButton = selected->gameObject();
    engine::Button* buy =
        AddAction(shop, "BuyButton", area, at, size, "", o, [](TowerShopPanel& p) { p.BUYBUTTON(); });
    buy->color = {0.3f, 0.75f, 0.35f, 1};
    // The buy button has no caption of its own. BUY and the price are two labels, 70 left and
    // right of its middle, so the price can change alone. As children of the button they are
    // hidden along with it.
    AddLabel("BuyCaption", buy->transform(), at + Vec2{-70, 0}, {140, 80}, "BUY", 36, o);
    shop->buyButtonPriceText = AddLabel("BuyPrice", buy->transform(), at + Vec2{70, 0}, {160, 80}, "", 36, o);
    shop->buyButton = buy;
    engine::Button* social = AddAction(shop, "TiktokButton", area, at, size, "VISIT & UNLOCK", o,
                                       [](TowerShopPanel& p) { p.TIKTOKBUTTON(); });
    social->color = {0.9f, 0.25f, 0.5f, 1};
    shop->tiktokButton = social->gameObject();
    // The buy button is reached through its component here, since the panel keeps it as a Button
    // and the other three as objects.
    for (GameObject* button :
         {shop->selectButton.get(), shop->selectedButton.get(), buy->gameObject(), shop->tiktokButton.get()})
        button->SetActive(false);
    // CLOSE is left out of the loop above, so the open shop has a way out whichever action button
    // is showing. It spans x 470 to 690, clear of the action buttons, which end at 410.
    AddAction(shop, "CloseShopButton", area, {580, 1110}, {220, 90}, "CLOSE", o, [](TowerShopPanel& p) {
        p.CLOSESHOPAREA();
    })->color = kWayOut;
}

// The sound switch (its faces shown by the panel as stored) and the volume slider with its label.
void AddSoundRows(SettingsPanel* settings, Transform* t) {
    const int o = kSettingsOrder + 1;
    AddLabel("SoundLabel", t, {250, 570}, {300, 80}, "SOUND", 36, o);
    // Each face names the present state and asks for the opposite one: pressing ON passes false,
    // pressing OFF passes true. Both lie on the same spot, so only one should be visible.
    engine::Button* on = AddAction(settings, "SoundButton", t, {520, 570}, {160, 80}, "ON", o,
                                   [](SettingsPanel& s) { s.SOUNDONOFF(false); });
    on->color = {0.3f, 0.8f, 0.35f, 1};
    engine::Button* off = AddAction(settings, "SoundButton", t, {520, 570}, {160, 80}, "OFF", o,
                                    [](SettingsPanel& s) { s.SOUNDONOFF(true); });
    off->color = {0.55f, 0.55f, 0.58f, 1};
    settings->soundOn = on->gameObject();
    settings->soundOff = off->gameObject();
    AddLabel("VolumeLabel", t, {190, 660}, {220, 80}, "VOLUME", 36, o);
    // The slider works in percent, 0 to 100. It reports to the panel in two ways: VOLUME receives
    // the new value on a change, and VOLUMESET is called without one by the slider's listener.
    auto* slider = AddWidget<engine::Slider>("VolumeSlider", t, {430, 660}, {240, 44});
    slider->interactable = true;
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->order = o;
    Ref<SettingsPanel> ref(settings);
    slider->onValueChanged = [ref](float percent) {
        if (ref) ref->VOLUME(percent);
    };
    slider->AddListener([ref] {
        if (ref) ref->VOLUMESET();
    });
    settings->volumeSlider = slider;
    settings->volumeText = AddLabel("VolumeValue", t, {600, 660}, {100, 80}, "", 36, o);
    // Must stay last: the faces, the slider and the value label have to be in the panel's fields
    // before it shows the stored sound settings.
    settings->ShowSound();
}

} // namespace

// Builds the whole shop under one root and returns its panel. The open button and its warning
// badge stay visible, while the sheet, tiles and action buttons sit under ShopArea, which is
// hidden at the end until the shop is opened.
TowerShopPanel* AddTowerShop(Transform* parent) {
    GameObject* root = engine::CreateObject("TowerShop", parent);
    root->AddComponent<TowerShopSystem>();
    auto* shop = root->AddComponent<TowerShopPanel>();
    // The panel keeps the address and not a copy, so the data must outlive it.
    shop->towerShopData = &TowerShopData::Shipped();
    shop->confetti = ConfettiTemplate();

    GameObject* panel = engine::CreateObject("ShopPanel", root->transform());
    shop->panel = panel;
    engine::Button* open = AddAction(shop, "OpenShopButton", panel->transform(), {625, 1080}, {150, 130},
                                     "SHOP", 11, [](TowerShopPanel& p) { p.OPENSHOPAREA(); });
    open->color = {0.55f, 0.35f, 0.85f, 1};
    open->edge = engine::Widget::Edge::kBottom;
    // The caption is taken as the button's first child, so this depends on AddButton putting its
    // text there. Moving it 32 down makes room for the cart, whose centre is 22 above the
    // button's.
    engine::Text* caption = open->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    caption->center.y += 32;
    caption->fontSize = 28;
    AddIcon("ShopIcon", open->transform(), {625, 1058}, 54, "cart", 12);
    shop->openButton = open;
    GameObject* badge = engine::CreateObject("MainWarning", panel->transform());
    // The badge hangs from a plain object beside the button, not from the button itself, so its
    // dot and mark are each tied to the bottom edge.
    AddImage("Dot", badge->transform(), {688, 1026}, {34, 34}, {0.95f, 0.2f, 0.2f, 1}, 12)->edge =
        engine::Widget::Edge::kBottom;
    AddLabel("Mark", badge->transform(), {688, 1026}, {34, 34}, "!", 26, 12)->edge =
        engine::Widget::Edge::kBottom;
    badge->SetActive(false);
    shop->mainWarning = badge;

    GameObject* area = engine::CreateObject("ShopArea", panel->transform());
    shop->shopArea = area;
    // The sheet ends above the banner's strip.
    AddImage("Sheet", area->transform(), {360, 925}, {720, 510}, {0.14f, 0.15f, 0.27f, 1}, kShopOrder)
        ->sprite = "panel";
    AddLabel("ShopTitle", area->transform(), {360, 715}, {600, 60}, "TOWER SHOP", 44, kShopOrder + 1);
    const auto& items = TowerShopData::Shipped().itemDatas;
    for (size_t i = 0; i < items.size(); ++i) {
        // Four tiles to a row, 170 apart, rows 145 apart: item 5 falls in column 1 of row 1, at
        // (275, 960). The sheet has room for two rows, eight looks; a ninth would land at y 1105,
        // on top of the action buttons at 1110.
        Vec2 at{105.0f + 170.0f * float(i % 4), 815.0f + 145.0f * float(i / 4)};
        // Tiles are added in the data's order, so a tile's index is also its item's index.
        shop->towerShopItems.push_back(AddTile(area->transform(), items[i], at));
    }
    AddActionButtons(shop, area->transform());
    // Open, the shop is all the player can touch: the towers above the sheet show the look, not the game.
    // The sheet and all on it keep to the bottom edge, over PLAY and the shop's button, which do too.
    AddBackdrop(area, kShopOrder)->edge = engine::Widget::Edge::kBottom;
    // Has to follow AddBackdrop, which puts on the area the component that OnBack looks up.
    OnBack(area, shop, [](TowerShopPanel& p) { p.CLOSESHOPAREA(); });
    area->SetActive(false);
    return shop;
}

// ---- settings ---------------------------------------------------------------------------------------

SettingsPanel* AddSettings(Transform* parent, UIManager& ui) {
    // The root stays active and carries the gear button; only the window under it is shown and
    // hidden.
    GameObject* root = engine::CreateObject("Settings", parent);
    auto* settings = root->AddComponent<SettingsPanel>();
    engine::Button* open = AddAction(settings, "SettingsButton", root->transform(), {70, 90}, {90, 90}, "",
                                     11, [](SettingsPanel& s) { s.SetActive(true); });
    open->color = {0.45f, 0.5f, 0.6f, 1};
    open->edge = engine::Widget::Edge::kTop;
    AddIcon("SettingsIcon", open->transform(), {70, 90}, 54, "gear", 12);
    settings->openButton = open->gameObject();

    GameObject* panel = AddWindow("Settings", root->transform(), "SETTINGS", 690, 820, kSettingsOrder);
    settings->panel = panel;
    OnBack(panel, settings, [](SettingsPanel& s) { s.SetActive(false); });
    Transform* t = panel->transform();
    AddLabel("VibrationLabel", t, {250, 480}, {300, 80}, "VIBRATION", 36, kSettingsOrder + 1);
    // The switch: each face turns vibration the other way and shows the other face.
    engine::Button* on = AddButton("VibrationButton", t, {520, 480}, {160, 80}, "ON", kSettingsOrder + 1);
    on->color = {0.3f, 0.8f, 0.35f, 1};
    engine::Button* off = AddButton("VibrationButton", t, {520, 480}, {160, 80}, "OFF", kSettingsOrder + 1);
    off->color = {0.55f, 0.55f, 0.58f, 1};
    settings->on = on->gameObject();
    settings->off = off->gameObject();
    Ref<SettingsPanel> ref(settings);
    Ref<GameObject> onFace(on->gameObject()), offFace(off->gameObject());
    // Both faces share this one function, whose argument is the state wanted. Pressing ON calls
    // flip(false): the panel is told, then ON is hidden and OFF shown. Here the faces are swapped
    // by the lambda itself, so it holds Refs to them as well as to the panel.
    auto flip = [ref, onFace, offFace](bool vibration) {
        if (!ref) return;
        ref->VIBRATIONONOFF(vibration);
        if (onFace) onFace->SetActive(vibration);
        if (offFace) offFace->SetActive(!vibration);
    };
    on->AddListener([flip] { flip(false); });
    off->AddListener([flip] { flip(true); });
    // The two faces overlap, so one must start hidden; the switch is built showing ON.
    off->gameObject()->SetActive(false);
    AddSoundRows(settings, t);
    // The panel keeps a handle to this button, unlike REPORT and CLOSE below, so it can reach it
    // later.
    settings->manageDataRect =
        AddAction(settings, "ManageDataButton", t, {360, 780}, {400, 100}, "MANAGE DATA", kSettingsOrder + 1,
                  [](SettingsPanel& s) { s.OnManageDataButtonPressed(); });
    AddAction(settings, "ReportButton", t, {360, 890}, {400, 100}, "REPORT A PROBLEM", kSettingsOrder + 1,
              [](SettingsPanel& s) { s.OnReportButtonPressed(); });
    AddAction(settings, "CloseSettingsButton", t, {360, 1010}, {300, 100}, "CLOSE", kSettingsOrder + 1,
              [](SettingsPanel& s) { s.SetActive(false); })
        ->color = kWayOut;
    ui.settingsPanel = settings;
    return settings;
}

// ---- the rate prompt --------------------------------------------------------------------------------

RequestStoreReview* AddReviewPrompt(Transform* parent) {
    // Builds the prompt without a button to open it; the window is handed to the component as
    // android_panel, through which it can be shown.
    GameObject* root = engine::CreateObject("RateUs", parent);
    auto* review = root->AddComponent<RequestStoreReview>();
    GameObject* panel = AddWindow("Rate", root->transform(), "ENJOYING IT?", 700, 640, kRateOrder);
    review->android_panel = panel;
    // The back key does the same as LATER, not the same as NO, THANKS, which has its own call.
    // Leaving the prompt this way therefore counts as putting it off.
    OnBack(panel, review, [](RequestStoreReview& r) { r.CANCEL(); });
    Transform* t = panel->transform();
    AddLabel("RateText", t, {360, 550}, {560, 60}, "Rate us in the store!", 36, kRateOrder + 1);
    AddAction(review, "RateSubmitButton", t, {360, 660}, {400, 100}, "RATE NOW", kRateOrder + 1,
              [](RequestStoreReview& r) { r.SUBMIT(); });
    AddAction(review, "RateCancelButton", t, {360, 790}, {400, 100}, "LATER", kRateOrder + 1,
              [](RequestStoreReview& r) { r.CANCEL(); })
        ->color = {0.45f, 0.5f, 0.6f, 1};
    AddAction(review, "RateNoThanksButton", t, {360, 920}, {400, 100}, "NO, THANKS", kRateOrder + 1,
              [](RequestStoreReview& r) { r.NOTHANKS(); })
        ->color = {0.45f, 0.5f, 0.6f, 1};
    return review;
}

} // namespace content
