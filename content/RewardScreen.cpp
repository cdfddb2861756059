/*
 * Builds the coin interface out of widgets and hands their pointers to the UI components that will
 * drive them. AddCurrencyPanel puts three components on one holder object, then lets the helpers
 * below fill their fields. AddLevelEnd has to run before AddMultiplier and AddGet, because it
 * makes the reward panel they build into and stores it in the shared currency component. Buttons
 * lead back into the components through listeners that hold a Ref. The reward panel and the hint
 * card are switched off once built.
 */
#include "content/RewardScreen.h"

#include <string>

#include "content/NeedleGauge.h"
#include "content/WidgetMotion.h"
#include "content/Widgets.h"
#include "platform/engine/Scene.h"
#include "ui/GG_UI_CoinPanel.h"
#include "ui/GG_UI_CurrencyLevelEnd.h"
#include "ui/GG_UI_CurrencyPanel.h"
#include "ui/HelperManager.h"
#include "ui/HelperPanel.h"

namespace content {

using engine::CreateObject;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;

namespace {

constexpr engine::Color kGold{1.0f, 0.78f, 0.16f, 1};
// The base layer of the reward widgets. The needle sits one above it and the buttons with their
// contents two above, so new pieces should be placed relative to it.
constexpr int kRewardOrder = 22;

engine::Image* AddCoinIcon(engine::Transform* parent, Vec2 center, float size, int order) {
    return AddIcon("CoinIcon", parent, center, size, "coin", order);
}

// The component goes on the holder while what it shows hangs under CoinBalance, so the balance can
// be switched off without switching off its logic.
GG_UI_CoinPanel* AddBalance(GameObject& holder) {
    auto* panel = holder.AddComponent<GG_UI_CoinPanel>();
    GameObject* balance = CreateObject("CoinBalance", holder.transform());
    // The top edge is set on the backing, the icon and the number separately. A piece added to the
    // balance needs it too, or it will not be placed by the same edge as the others.
    AddImage("CoinBack", balance->transform(), {612, 90}, {190, 60}, {0, 0, 0, 0.35f}, 4, 32)->edge =
        engine::Widget::Edge::kTop;
    panel->coinIcon = AddCoinIcon(balance->transform(), {545, 90}, 40, 5);
    panel->coinIcon->edge = engine::Widget::Edge::kTop;
    panel->coinPanel = balance;
    panel->coinText = AddLabel("CoinText", balance->transform(), {635, 90}, {130, 56}, "0", 36, 5);
    panel->coinText->edge = engine::Widget::Edge::kTop;
    auto* bump = balance->AddComponent<ChangeBump>();
    bump->watched = panel->coinText;
    // This is the centre of the backing, not of the number at x 635, so the bump is centred on the
    // whole balance.
    bump->pivot = {612, 90};
    return panel;
}

// One band of the scale: a thick arc and its caption at the middle of the band.
void AddBand(engine::Transform* parent, Vec2 pivot, float from, float to, engine::Color color,
             const std::string& caption) {
    // The radius runs along the middle of the band: 24 thick at 215 covers 203 to 227, which makes
    // the image 454 wide.
    constexpr float kRadius = 215, kThickness = 24;
    for (float side : {-1.0f, 1.0f}) {
        // The gauge's degrees turn to the left; the arc's run clockwise, both from straight up.
        float middle = -side * (from + to) / 2 * NeedleGauge::kSpread;
        // A band that starts at 0 lies across the centre, so its half-width is the whole of `to`.
        // The others are mirrored pairs: 2.5 to 7.85 gives a middle of 5.175 and a half-width of
        // 2.675, both times kSpread.
        float half = (from == 0 ? to : (to - from) / 2) * NeedleGauge::kSpread;
        if (from == 0) middle = 0;
        float outer = 2 * (kRadius + kThickness / 2);
        engine::Image* arc =
            AddImage("ScaleBand", parent, pivot, {outer, outer}, color, kRewardOrder, kThickness);
        arc->sprite = "arc:" + std::to_string(middle) + ":" + std::to_string(half);
        AddLabel("ScaleText", parent, NeedleGauge::Along(pivot, kRadius + 42, side * (from + to) / 2),
                 {80, 40}, caption, 28, kRewardOrder);
        if (from == 0) break; // the 5X band spans the centre once
    }
}

// Each band begins where the one before it ends, so the scale has no gaps out to 17 on both sides.
// The bounds are only painted here; changing them does not change what a claim pays.
void AddNeedle(GG_UI_CurrencyPanel& currency, engine::Transform* parent, Vec2 pivot) {
    AddBand(parent, pivot, 0, 2.5f, kGold, "5X");
    AddBand(parent, pivot, 2.5f, 7.85f, {0.45f, 0.85f, 0.4f, 1}, "4X");
    AddBand(parent, pivot, 7.85f, 13.3f, {0.35f, 0.65f, 1.0f, 1}, "3X");
    AddBand(parent, pivot, 13.3f, 17, {0.8f, 0.8f, 0.85f, 1}, "2X");
    GameObject* indicator = CreateObject("Indicator", parent);
    auto* gauge = indicator->AddComponent<NeedleGauge>();
    // The gauge's needle and the panel's indicator are the same transform, so a turn given to it
    // by one is seen by the other.
    gauge->needle = indicator->transform();
    gauge->pivot = pivot;
    // Overlapping discs, thinning to the tip, read as one needle; a hub covers the pivot.
    constexpr int kDots = 16;
    // Sizes fall evenly from 22 for the first disc to 12 for the sixteenth. All are made at the
    // pivot and listed from the thick end to the thin one, so the gauge can tell their place by
    // index.
    for (int i = 0; i < kDots; ++i) {
        float size = 22.0f - 10.0f * static_cast<float>(i) / (kDots - 1);
        gauge->dots.push_back(AddImage("NeedleDot", indicator->transform(), pivot, {size, size},
                                       {0.95f, 0.3f, 0.28f, 1}, kRewardOrder + 1, size / 2));
    }
    AddImage("NeedleHub", indicator->transform(), pivot, {38, 38}, {0.3f, 0.32f, 0.4f, 1}, kRewardOrder + 1,
             19);
    currency.indicator = indicator->transform();
}

// The button's own caption stays empty because callers add their labels and icons as children.
// Those still take screen positions, not offsets: the claim button is at x 360 and its label at
// 290.
engine::Button* AddRewardButton(const std::string& name, engine::Transform* parent, Vec2 center, Vec2 size,
                                engine::Color color) {
    engine::Button* button = AddButton(name, parent, center, size, "", kRewardOrder + 2);
    button->color = color;
    return button;
}

// The component lives on the holder and its widgets under the win content, so hiding the win panel
// leaves the component active.
void AddLevelEnd(GG_UI_CurrencyPanel& currency, GameObject& holder, engine::Transform* winContent) {
    auto* levelEnd = holder.AddComponent<GG_UI_CurrencyLevelEnd>();
    GameObject* panel = CreateObject("RewardPanel", winContent);
    levelEnd->panel = panel;
    levelEnd->coinPanel = panel;
    // Under the title and clear of the hero, who stands in the middle of the screen.
    GameObject* count = CreateObject("RewardCount", panel->transform());
    levelEnd->coinIcon = AddCoinIcon(count->transform(), {250, 410}, 64, kRewardOrder);
    levelEnd->coinText =
        AddLabel("RewardText", count->transform(), {390, 410}, {240, 90}, "0", 64, kRewardOrder);
    auto* bump = count->AddComponent<ChangeBump>();
    bump->watched = levelEnd->coinText;
    bump->pivot = {330, 410};
    GameObject* chest = CreateObject("ChestPanel", panel->transform());
    AddLabel("ChestCaption", chest->transform(), {300, 478}, {160, 50}, "CHEST", 28, kRewardOrder);
    levelEnd->chestText =
        AddLabel("ChestText", chest->transform(), {420, 478}, {140, 50}, "", 36, kRewardOrder);
    levelEnd->chestPanel = chest;
    // The chest line has its own object so that it can appear apart from the coin amount; it stays
    // hidden until something switches it on.
    chest->SetActive(false);
    currency.levelEnd = levelEnd;
}

void AddMultiplier(GG_UI_CurrencyPanel& currency, engine::Transform* panel) {
    GameObject* multi = CreateObject("MultiRevenuePanel", panel);
    currency.multiRevenuePanel = multi;
    AddNeedle(currency, multi->transform(), {360, 960});
    // The click listener keeps this Ref and tests it first, so a click does nothing once the panel
    // is gone.
    Ref<GG_UI_CurrencyPanel> self = &currency;
    engine::Button* claim =
        AddRewardButton("ClaimButton", multi->transform(), {360, 1010}, {440, 110}, {0.3f, 0.75f, 0.3f, 1});
    claim->AddListener([self] {
        if (self) self->APPLYCLAIM();
    });
    currency.regularClaimButton = claim->gameObject();
    // This relies on AddButton having put a ButtonBounce on the object; there is no check for a
    // missing one.
    claim->gameObject()->GetComponent<ButtonBounce>()->pulse = true;
    // A starting text for 5X, to be replaced as the needle moves over the other bands.
    currency.claimText = AddLabel("ClaimText", claim->transform(), {290, 1010}, {200, 60},
                                  GG_UI_CurrencyPanel::ClaimCaption(5), 36, kRewardOrder + 2);
    AddIcon("VideoIcon", claim->transform(), {182, 1010}, 44, "video", kRewardOrder + 2);
    AddCoinIcon(claim->transform(), {420, 1010}, 40, kRewardOrder + 2);
    currency.claimCoinText =
        AddLabel("ClaimCoinText", claim->transform(), {495, 1010}, {120, 60}, "0", 36, kRewardOrder + 2);
}

// The get button hangs directly under the reward panel, outside MultiRevenuePanel, so hiding the
// needle and the claim button leaves it in place.
void AddGet(GG_UI_CurrencyPanel& currency, engine::Transform* panel) {
    Ref<GG_UI_CurrencyPanel> self = &currency;
    engine::Button* get =
        AddRewardButton("GetButton", panel, {360, 1125}, {280, 80}, {0.35f, 0.45f, 0.6f, 1});
    get->AddListener([self] {
        if (self) self->GETBUTTON();
    });
    AddCoinIcon(get->transform(), {315, 1125}, 36, kRewardOrder + 2);
    currency.getCoinText =
        AddLabel("GetCoinText", get->transform(), {390, 1125}, {120, 60}, "0", 36, kRewardOrder + 2);
}

} // namespace

GG_UI_CurrencyPanel* AddCurrencyPanel(engine::Transform* uiRoot, engine::Transform* winContent) {
    // The logic and both label sets sit on one object that stays active; only its displays come and go.
    GameObject* holder = CreateObject("CurrencyPanel", uiRoot);
    auto* currency = holder->AddComponent<GG_UI_CurrencyPanel>();
    currency->coinPanel = AddBalance(*holder);
    AddLevelEnd(*currency, *holder, winContent);
    // Read back from the component because AddLevelEnd returns nothing.
    engine::Transform* panel = currency->levelEnd->panel->transform();
    AddMultiplier(*currency, panel);
    AddGet(*currency, panel);
    panel->gameObject()->SetActive(false);
    return currency;
}

// As with the currency panel, the component sits on an object that stays active and its card is a
// child, so the helper can still run while the card is hidden.
HelperPanel* AddHelperPanel(engine::Transform* uiRoot) {
    GameObject* object = CreateObject("HelperPanel", uiRoot);
    auto* helper = object->AddComponent<HelperPanel>();
    // A card, not a sheet: the player may still drag the hero around it. It sits low, under the floors
    // the hero is stuck at (they stand above it as it climbs) and far from the level bar.
    GameObject* card = CreateObject("HelperContent", object->transform());
    AddImage("HelperCard", card->transform(), {360, 1045}, {560, 200}, {0.14f, 0.16f, 0.3f, 0.92f}, 14, 40)
        ->sprite = "panel";
    AddLabel("HelperText", card->transform(), {360, 990}, {520, 50}, "STUCK? BOOST YOUR POWER", 28, 15);
    Ref<HelperPanel> self = helper;
    // The shared helper puts this button on the reward layer, 24, well above the card at 14 and
    // its text at 15.
    engine::Button* hint =
        AddRewardButton("HintButton", card->transform(), {360, 1075}, {300, 96}, {1.0f, 0.6f, 0.15f, 1});
    AddIcon("VideoIcon", hint->transform(), {250, 1075}, 44, "video", kRewardOrder + 2);
    AddLabel("HintText", hint->transform(), {380, 1075}, {240, 80}, "x5 POWER", 40, kRewardOrder + 2);
    hint->AddListener([self] {
        if (self) self->X5BUTTON();
    });
    helper->panel = card;
    card->SetActive(false);
    return helper;
}

void AddHelperManager() {
    CreateObject("HelperManager")->AddComponent<HelperManager>();
}

} // namespace content
