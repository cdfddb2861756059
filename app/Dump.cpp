/*
 * Builds a JSON picture of the running game by reading its live objects: towers, panels, labels,
 * shop, adverts, effects and sound. StateDump gathers the sections, working out the tower layout
 * and finding the UI manager once and handing both to the helpers that need them. TakeDump adds
 * the analytics events and recent log lines on top, while StateHash hashes the text of StateDump
 * alone. Much of what is read may be missing in a given scene, so the helpers test their pointers
 * and put null, false or an empty value in its place. Members keep the order in which they are
 * assigned.
 */
#include "app/Dump.h"

#include "app/AnalyticsEvents.h"
#include "app/LevelLayout.h"
#include "app/Replay.h"
#include "app/ScreenLayout.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/HitFlash.h"
#include "battle/Lock.h"
#include "battle/LockKey.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "content/Burst.h"
#include "content/CameraShake.h"
#include "content/DropMarkers.h"
#include "content/RingPulse.h"
#include "devtools/DevTool.h"
#include "devtools/DevTool_ABSelect.h"
#include "devtools/DevTool_LevelSelect.h"
#include "devtools/DevTool_RetryButton.h"
#include "devtools/DevTool_Transform.h"
#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Dropdown.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "sdk/ADManager.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/LogDisplay.h"
#include "sdk/Logger.h"
#include "sdk/SdkServices.h"
#include "sdk/SoundManager.h"
#include "shop/TowerShopData.h"
#include "shop/TowerShopPanel.h"
#include "ui/GG_UI_Caption.h"
#include "ui/GG_UI_CoinFlight.h"
#include "ui/GG_UI_CurrencyPanel.h"
#include "ui/GG_UI_ElementCaptions.h"
#include "ui/GG_UI_FPS.h"
#include "ui/GG_UI_LosePanel.h"
#include "ui/GG_UI_ProgressBar_Slider.h"
#include "ui/GG_UI_ProgressBar_Step.h"
#include "ui/GG_UI_ProgressBar_Step_Slider.h"
#include "ui/GG_UI_SplashScreen.h"
#include "ui/GG_UI_Tutorial.h"
#include "ui/GG_UI_WinPanel.h"
#include "ui/HelperPanel.h"
#include "ui/RequestStoreReview.h"
#include "ui/SettingsPanel.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

// ---- The state and the saved record ---------------------------------------------------------------------

Json StateName() {
    // Null both when there is no manager and while the manager has no current state yet.
    GameManager* manager = GameManager::instance.get();
    if (!manager || !manager->currentState) return nullptr;
    return manager->currentState->Name();
}

// The saved record as stored, members in their stored order.
Json Record() {
    // The kind is tested first, so a missing value or one of another kind gives null before any
    // parsing. Text that fails to parse gives null too, and the parser's message is dropped.
    if (engine::Prefs::KindOf("data") != engine::Prefs::Kind::String) return nullptr;
    Json record;
    std::string error;
    if (!engine::Json::Parse(engine::Prefs::GetString("data"), &record, &error)) return nullptr;
    return record;
}

// ---- Towers, figures and pickups ------------------------------------------------------------------------

Json Hero(const std::vector<TowerView>& layout) {
    // A hero without a seat still gets its own members; just the three place members turn null.
    // The same happens when the seat is a slot that the layout does not contain.
    Character* hero = FindHero();
    if (!hero) return nullptr;
    Json out;
    out["healt"] = hero->healt;
    out["type"] = SlotTypeName(hero->slotType);
    out["fall"] = hero->fall;
    std::optional<SlotPlace> place;
    if (Slot* seat = SeatedSlot(*hero)) place = FindSlotPlace(layout, seat);
    // Both branches are wrapped in Json because a number and nullptr have no common type for the
    // conditional operator.
    out["tower"] = place ? Json(place->tower) : Json(nullptr);
    out["floor"] = place ? Json(place->floor) : Json(nullptr);
    out["slot"] = place ? Json(place->slot) : Json(nullptr);
    return out;
}

// Null stands for a slot without a figure. Both slot types are written, the current one and the
// starting one, so a reader can tell when a figure's type has changed.
Json Figure(const Character* figure) {
    if (!figure) return nullptr;
    Json out;
    out["healt"] = figure->healt;
    out["type"] = SlotTypeName(figure->slotType);
    out["start"] = SlotTypeName(figure->startSlotType);
    out["boss"] = figure->boss;
    out["fall"] = figure->fall;
    return out;
}

// Null stands for a slot without an upgrade, which lets SlotEntry pass its pointer on untested.
Json Upgrade(const CharacterUpgrade* upgrade) {
    if (!upgrade) return nullptr;
    Json out;
    out["type"] = UpgradeTypeName(upgrade->upgradeType);
    out["value"] = engine::Json::FloatToNumber(upgrade->value);
    return out;
}

// The locks and keys of the scene, searched for when the object is made. Towers makes one and
// shares it among its slots, so the scene is not searched again for each slot. It holds plain
// pointers and must not be kept beyond the dump that made it.
struct Pickups {
    std::vector<Lock*> locks = engine::FindObjectsOfType<Lock>();
    std::vector<LockKey*> keys = engine::FindObjectsOfType<LockKey>();

    // Matches by address, from the pickup to its slot. The slot passed in is a real one, so a
    // pickup whose GetSlot is null matches nothing.
    template <class T> static bool AnyOn(const std::vector<T*>& all, const Slot* slot) {
        for (T* item : all)
            if (item->GetSlot() == slot) return true;
        return false;
    }
};

// "lock" and "key" are plain booleans: two keys on one slot read the same as one.
Json SlotEntry(const Slot& slot, const Pickups& pickups) {
    Json out;
    out["type"] = SlotTypeName(slot.slotType);
    out["start"] = SlotTypeName(slot.startSlotType);
    out["figure"] = Figure(slot.character.get());
    out["upgrade"] = Upgrade(slot.characterUpgrade.get());
    out["lock"] = Pickups::AnyOn(pickups.locks, &slot);
    out["key"] = Pickups::AnyOn(pickups.keys, &slot);
    return out;
}

// Keeps the order of the layout at each level, towers, then floors, then slots. The layout's
// pointers are used untested here, so it must hold no null tower, floor or slot.
Json Towers(const std::vector<TowerView>& layout) {
    Pickups pickups;
    Json towers = Json::array();
    for (const TowerView& view : layout) {
        Json floors = Json::array();
        for (const FloorView& floor : view.floors) {
            Json slots = Json::array();
            for (const Slot* slot : floor.slots)
                slots.push_back(SlotEntry(*slot, pickups));
            Json entry;
            // The floor's own index is written out because it is a separate value from the floor's
            // position in this array.
            entry["index"] = floor.floor->index;
            entry["slots"] = std::move(slots);
            floors.push_back(std::move(entry));
        }
        Json tower;
        tower["finish"] = view.tower->finishTower;
        tower["floors"] = std::move(floors);
        towers.push_back(std::move(tower));
    }
    return towers;
}

// ---- Panels and bars ------------------------------------------------------------------------------------

UIManager* CurrentUI() {
    // Prefers the manager's own reference and searches the scene when there is no manager or it
    // has no UI. The result can still be null, so Panels, Reward and Labels test it before use.
    if (GameManager* manager = GameManager::instance.get())
        if (UIManager* ui = manager->uIManager.get()) return ui;
    return engine::FindObjectOfType<UIManager>();
}

// Takes a reference that may be empty, and asks for the state in the hierarchy, so an object under
// a hidden parent does not count as shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

// Null means that there is no label; a label with empty text gives "" instead.
Json TextOf(const engine::Text* text) {
    return text ? Json(text->text) : Json(nullptr);
}

// Null when the scene has no such bar. A bar that exists but is hidden is still written in full,
// with "shown" false.
Json StepBar() {
    const auto* bar = engine::FindObjectOfType<GG_UI_ProgressBar_Step>();
    if (!bar) return nullptr;
    Json steps = Json::array();
    for (const auto& step : bar->Steps()) {
        // Empty entries are left out, so positions here can differ from those in Steps(): with the
        // second of three missing, the third step is written at index 1.
        if (!step) continue;
        std::string label = step->ShownText();
        steps.push_back({{"value", engine::Json::FloatToNumber(step->value())},
                         {"indicator", step->IndicatorShown()},
                         {"label", label.empty() ? Json(nullptr) : Json(label)}});
    }
    Json out;
    out["shown"] = bar->Shown();
    out["current"] = TextOf(bar->currentText());
    out["next"] = TextOf(bar->nextText());
    out["steps"] = std::move(steps);
    return out;
}

// Like the step bar, null without a bar; a bar that has no slider keeps its other members and gets
// a null value.
Json SliderBar() {
    const auto* bar = engine::FindObjectOfType<GG_UI_ProgressBar_Slider>();
    if (!bar) return nullptr;
    Json out;
    out["shown"] = bar->Shown();
    out["value"] = bar->slider() ? Json(engine::Json::FloatToNumber(bar->slider()->value())) : Json(nullptr);
    out["current"] = TextOf(bar->currentText());
    out["next"] = TextOf(bar->nextText());
    return out;
}

const GG_UI_SplashScreen* Splash() {
    return engine::FindObjectOfType<GG_UI_SplashScreen>();
}

// Apart from the two progress bars, which are objects or null, the members are booleans. The
// pointer tests in front of each && make a missing panel read as false, so this also works with a
// null `ui`.
Json Panels(const UIManager* ui) {
    const GG_UI_WinPanel* win = ui ? ui->winPanel.get() : nullptr;
    const GG_UI_LosePanel* lose = ui ? ui->losePanel.get() : nullptr;
    const GG_UI_Tutorial* tutorial = ui ? ui->tutorial.get() : nullptr;
    Json out;
    out["win"] = win && Shown(win->winPanel);
    out["lose"] = lose && Shown(lose->losePanel);
    out["retry"] = lose && Shown(lose->retryButton);
    // Either the hand or an overlay is enough; ShownOverlay returns the overlay's object, and here
    // it matters just whether there is one.
    out["tutorial"] = tutorial && (tutorial->HandShown() || tutorial->ShownOverlay());
    const GG_UI_SplashScreen* splash = Splash();
    out["splash"] = splash && splash->Shown();
    out["GG_UI_ProgressBar_Step"] = StepBar();
    out["GG_UI_ProgressBar_Slider"] = SliderBar();
    const GG_UI_CurrencyPanel* currency = ui ? ui->currencyPanel.get() : nullptr;
    out["reward"] = currency && currency->Shown();
    out["helper"] = ui && ui->helperPanel && ui->helperPanel->Shown();
    // The services may not exist, in which case the advert and the consent dialog both read as not
    // shown.
    services::Services* services = Corvane::SdkServices::Get();
    out["ad"] = services && services->HouseAds().Showing().has_value();
    out["consent"] = services && services->Consent().IsDialogShown();
    // The shop is searched for in the scene, not reached through `ui`, so it can be reported even
    // without a UI manager.
    const TowerShopPanel* shop = engine::FindObjectOfType<TowerShopPanel>();
    const SettingsPanel* settings = ui ? ui->settingsPanel.get() : nullptr;
    const RequestStoreReview* rate = ui ? ui->reviewRequest.get() : nullptr;
    out["shop"] = shop && Shown(shop->shopArea);
    out["settings"] = settings && Shown(settings->panel);
    out["rate"] = rate && Shown(rate->android_panel);
    const DevTool* devTool = engine::FindObjectOfType<DevTool>();
    out["devtool"] = devTool && devTool->Shown();
    // Only in a page held sideways on a phone, which covers the game with its card.
    if (engine::Camera::visibleArea().askedToTurn) out["turn"] = true;
    return out;
}

// ---- The on-screen log, the debug menu and the shop -----------------------------------------------------

// The on-screen log's lines, oldest first; only scenes with a logger (the SDK demo) have the member.
Json LoggerLines(const Corvane::Logger& logger) {
    // Indexed by the numeric value of logType, so the names must stay in the order of that enum,
    // and a type added there needs a name here or the lookup runs past the end.
    static const char* kTypes[] = {"Log", "Warning", "Error"};
    Json lines = Json::array();
    if (!logger.loggerContent) return lines;
    engine::Transform* content = logger.loggerContent.get();
    for (int i = 0; i < content->childCount(); ++i) {
        // Children of the content that carry no LogDisplay are not log lines and are skipped.
        const auto* line = content->GetChild(i)->gameObject()->GetComponent<Corvane::LogDisplay>();
        if (!line) continue;
        lines.push_back({{"type", kTypes[static_cast<int>(line->logType)]},
                         {"title", line->txtLogTitle ? line->txtLogTitle->text : std::string()},
                         {"message", line->txtLogContent ? line->txtLogContent->text : std::string()}});
    }
    return lines;
}

// The rows an open drop-down shows, top to bottom; null while it is closed.
Json OpenRows(const engine::Dropdown& dropdown) {
    if (!dropdown.expanded()) return nullptr;
    Json rows = Json::array();
    // Walks just the visible window of the options: with firstRow 3 and RowCount 5 it writes
    // options 3 to 7. The drop-down has to keep that window inside its options, as the index is
    // not tested here.
    for (int i = dropdown.firstRow(); i < dropdown.firstRow() + dropdown.RowCount(); ++i)
        rows.push_back(dropdown.options[size_t(i)]);
    return rows;
}

// What the open debug menu shows; null while it is closed.
Json DevToolPages() {
    // Each page adds its members just when its object and control exist. An absent member
    // therefore means a missing page, while a null "levelList" or "variantList" means a closed
    // drop-down.
    const DevTool* devTool = engine::FindObjectOfType<DevTool>();
    if (!devTool || !devTool->Shown()) return nullptr;
    Json out = Json::object();
    const auto* level = engine::FindObjectOfType<DevTool_LevelSelect>();
    if (level && level->dropdown) {
        int at = level->dropdown->value();
        const auto& options = level->dropdown->options;
        out["level"] = at;
        // The value may lie outside the options, and then the text is empty: with 10 options, 9
        // gives the last one and 10 or -1 gives "". The test for a negative value comes before the
        // cast, which would turn -1 into a huge index.
        out["levelOption"] = at >= 0 && at < int(options.size()) ? options[size_t(at)] : std::string();
        out["levelList"] = OpenRows(*level->dropdown);
    }
    const auto* variant = engine::FindObjectOfType<DevTool_ABSelect>();
    if (variant && variant->dropdown) {
        out["variant"] = variant->dropdown->value();
        out["variantList"] = OpenRows(*variant->dropdown);
    }
    const auto* retry = engine::FindObjectOfType<DevTool_RetryButton>();
    if (retry && retry->toggle) out["retry"] = retry->toggle->isOn();
    const auto* transform = engine::FindObjectOfType<DevTool_Transform>();
    if (transform) {
        Json sliders = Json::array();
        // A slider entry without its control is written with value 0 and one without its label
        // with empty text, so the array keeps one entry for each of devSliders.
        for (const auto& s : transform->devSliders)
            sliders.push_back({{"name", s.className},
                               {"value", s.slider ? s.slider->value() : 0.0f},
                               {"text", s.valueText ? s.valueText->text : std::string()}});
        out["sliders"] = sliders;
        out["target"] = bool(transform->target);
    }
    out["fps"] = GG_UI_FPS::Shown();
    return out;
}

// The looks for sale and the look in use; null outside a level.
Json Shop() {
    // The panel and its data must both exist; a shop that is merely closed is still written, since
    // "shown" is left to Panels.
    const TowerShopPanel* shop = engine::FindObjectOfType<TowerShopPanel>();
    if (!shop || !shop->towerShopData) return nullptr;
    Json items = Json::array();
    for (const ItemData& item : shop->towerShopData->itemDatas) {
        Json entry;
        entry["towerName"] = item.towerName;
        entry["purchased"] = item.purchased;
        entry["price"] = item.price;
        items.push_back(std::move(entry));
    }
    Json out;
    out["inUse"] = shop->LookInUse();
    // Null while no look is selected in the panel.
    out["previewed"] = shop->currentSelectData ? Json(shop->currentSelectData->towerName) : Json(nullptr);
    out["items"] = std::move(items);
    return out;
}

// ---- Reward, adverts, consent, buttons and labels -------------------------------------------------------

// A label that shows a number, read back as one; null when it shows none.
Json NumberIn(const engine::Ref<engine::Text>& text) {
    // std::stoll skips leading spaces and stops at the first character that is not part of the
    // number, so "250 coins" gives 250 and "+30" gives 30.
    if (!text) return nullptr;
    try {
        // Throws for text that does not start with a number, such as "x3", and for one too large
        // for a long long; both end as null.
        return std::stoll(text->text);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Null without a currency panel. With one, the members are filled in even while it is hidden, so a
// reader has to look at "shown" first.
Json Reward(const UIManager* ui) {
    const GG_UI_CurrencyPanel* currency = ui ? ui->currencyPanel.get() : nullptr;
    if (!currency) return nullptr;
    const GG_UI_CurrencyLevelEnd* end = currency->levelEnd.get();
    bool chest = end && Shown(end->chestPanel);
    Json out;
    out["shown"] = currency->Shown();
    // Computed by the panel, whereas "label" below is read from the screen, so the two can differ.
    out["amount"] = currency->WinCalculateCoin();
    // What the player reads, also while a claim counts up.
    out["label"] = end ? NumberIn(end->coinText) : Json(nullptr);
    // Written just while the chest is on screen, so chestCoin is not reported for a chest that the
    // player cannot see.
    out["chest"] = chest ? Json(currency->chestCoin) : Json(nullptr);
    out["needle"] = engine::Json::FloatToNumber(currency->RotZ());
    out["claim"] = TextOf(currency->claimText.get());
    out["claimCoin"] = NumberIn(currency->claimCoinText);
    out["get"] = NumberIn(currency->getCoinText);
    return out;
}

Json Ads() {
    using Vessly::ADManager;
    // Without a manager the members are all still there, with "off", the None states and zeros, so
    // a reader needs no special case. InterstitialDelay is static and is asked either way.
    const ADManager* manager = ADManager::Instance();
    Json out;
    out["sdk"] = manager ? manager->SdkStateName() : "off";
    out["banner"] = Vessly::BannerStateName(manager ? manager->Banner() : Vessly::BannerState::None);
    out["interstitial"] = Vessly::AdStateName(manager ? manager->Interstitial() : Vessly::AdState::None);
    out["rewarded"] = Vessly::AdStateName(manager ? manager->Rewarded() : Vessly::AdState::None);
    out["interstitialRetries"] = manager ? manager->interstitialRetryAttempt : 0;
    out["rewardedRetries"] = manager ? manager->rewardedRetryAttempt : 0;
    out["gameplaySeconds"] = engine::Json::FloatToNumber(manager ? manager->GamePlayDuration() : 0.0f);
    out["interstitialDelay"] = ADManager::InterstitialDelay();
    return out;
}

Json Consent() {
    Corvane::ConsentInfo info = Corvane::GdprConsentManager::GetConsentInfo();
    Json out;
    // Written as the enum's number, so reordering its values would change the meaning of dumps
    // already stored.
    out["state"] = static_cast<int>(info.ConsentState);
    out["verified"] = info.ConsentVerified;
    return out;
}

// Names in the order ReachableButtons gives them. Buttons that share a name are listed once each,
// so a name need not be unique.
Json Buttons() {
    Json names = Json::array();
    for (engine::Button* button : engine::ReachableButtons())
        names.push_back(button->gameObject()->name());
    return names;
}

// The first label of a shown panel, or null.
Json Caption(const engine::GameObject* panel) {
    const engine::Text* text = panel ? panel->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? Json(text->text) : Json(nullptr);
}

// Null for a caption that is hidden, even if it still holds text.
Json ShownCaption(const GG_UI_Caption* caption) {
    return caption && caption->Shown() ? Json(caption->ShownText()) : Json(nullptr);
}

// The level text is read whether or not it is on screen, unlike the balance and the frame rate
// below.
Json Labels(const UIManager* ui) {
    const engine::Text* level = ui ? ui->levelText.get() : nullptr;
    Json out;
    out["level"] = level ? Json(level->text) : Json(nullptr);
    const GG_UI_CoinPanel* coins = ui && ui->currencyPanel ? ui->currencyPanel->coinPanel.get() : nullptr;
    // The tests run from the outside in, as each pointer is reached through the one before it. A
    // hidden balance is written as "" and not as null; "fps" does the same.
    bool balanceShown = coins && coins->coinText && coins->coinText->gameObject()->activeInHierarchy();
    out["coin"] = balanceShown ? Json(coins->coinText->text) : Json("");
    // ShownOverlay gives the overlay on screen or null, and Caption turns a null panel into a null
    // label.
    out["tutorial"] = Caption(ui && ui->tutorial ? ui->tutorial->ShownOverlay() : nullptr);
    out["tutorialCaption"] = ShownCaption(ui && ui->tutorial ? ui->tutorial->caption.get() : nullptr);
    const auto* elements = engine::FindObjectOfType<GG_UI_ElementCaptions>();
    out["caption"] = ShownCaption(elements ? elements->caption.get() : nullptr);
    const GG_UI_SplashScreen* splash = Splash();
    out["splash"] = Caption(splash && splash->Shown() ? splash->splashPanel.get() : nullptr);
    const GG_UI_FPS* fps = engine::FindObjectOfType<GG_UI_FPS>();
    bool fpsShown = fps && fps->fpsDisplay && fps->fpsDisplay->gameObject()->activeInHierarchy();
    out["fps"] = fpsShown ? Json(fps->fpsDisplay->text) : Json("");
    return out;
}

// ---- A drag, the effects, the sound and the log ---------------------------------------------------------

// What a drag shows: the place a release would take, as [tower, floor, slot], and the refused ring.
Json Drop(const std::vector<TowerView>& layout) {
    Json out;
    const Character* hero = FindHero();
    std::optional<SlotPlace> place;
    // The target stays null without a hero, without a drop target, or when the target is a slot
    // that the layout does not contain.
    if (hero && hero->dropTarget) place = FindSlotPlace(layout, hero->dropTarget.get());
    out["target"] = place ? Json::array({place->tower, place->floor, place->slot}) : Json(nullptr);
    // The hero is tested first because ShowsRefused takes a reference.
    out["refused"] = hero && content::DropMarkers::ShowsRefused(*hero);
    return out;
}

// Particle bursts in flight, whether the screen shakes, dust puffs, growing rings, figures flashing white,
// numbers over the scene drawn swollen, coins flying to a counter, and how the hero's body answers a drag.
Json Effects() {
    Json out;
    int bursts = 0, dust = 0;
    // The conditional picks which counter to raise, so a burst counts either as dust or as a
    // particle burst, not as both.
    for (const content::Burst* burst : engine::FindObjectsOfType<content::Burst>())
        ++(burst->def.dust ? dust : bursts);
    out["bursts"] = bursts;
    const engine::Camera* camera = engine::Camera::Main();
    // Without a main camera, or with one that has no CameraShake, "shake" is false.
    const auto* shake = camera ? camera->gameObject()->GetComponent<content::CameraShake>() : nullptr;
    out["shake"] = shake && shake->shaking();
    int flashes = 0, swelling = 0, coins = 0;
    // Adds a truth value as 0 or 1, which counts the figures flashing now and not the HitFlash
    // components that exist.
    for (const HitFlash* flash : engine::FindObjectsOfType<HitFlash>())
        flashes += flash->flashing();
    // Counts a text when it lies in the scene and is drawn larger than normal: a scale of 1.2
    // counts, a scale of exactly 1 does not.
    for (const engine::Text* text : engine::FindObjectsOfType<engine::Text>())
        swelling += text->worldSpace && text->drawScale > 1;
    for (const GG_UI_CoinFlight* flight : engine::FindObjectsOfType<GG_UI_CoinFlight>())
        coins += flight->Flying();
    out["dust"] = dust;
    // Counts the components that exist, with no further test, unlike the counts of flashes and
    // swollen texts.
    out["rings"] = engine::FindObjectsOfType<content::RingPulse>().size();
    out["flashes"] = flashes;
    out["swelling"] = swelling;
    out["flyingCoins"] = coins;
    const Character* hero = FindHero();
    out["heroPose"] = hero ? hero->feel.Shown() : "";
    return out;
}

// What the settings show of sound, and whether the music is heard now.
Json Sound() {
    // Volume and mute are asked of static functions and are written even without services; "music"
    // is then false.
    services::Services* services = Corvane::SdkServices::Get();
    Json out;
    out["volume"] = SoundManager::Volume();
    out["muted"] = SoundManager::IsMuted();
    out["music"] = services && services->Sound().MusicHeard();
    return out;
}

Json RecentLog() {
    // Starts as an array so that an empty log gives [] and not null. The lines are moved into it,
    // which spares copying their text.
    Json lines = Json::array();
    for (std::string& line : engine::Log::TakeRecent())
        lines.push_back(std::move(line));
    return lines;
}

} // namespace

// ---- The dump -------------------------------------------------------------------------------------------

Json StateDump() {
    // One layout serves the hero, the towers, the screen and the drop, so places in different
    // sections of a dump refer to the same arrangement.
    std::vector<TowerView> layout = LevelLayout();
    const UIManager* ui = CurrentUI();
    Json dump;
    // The frame and time are part of the text that StateHash hashes, so two moments with different
    // frame counts give different text even if nothing else has changed.
    dump["frame"] = engine::Time::frameCount();
    dump["time"] = engine::Time::time();
    // Used without a test, so a dump needs an active scene.
    dump["scene"] = engine::SceneManager::GetActiveScene()->name();
    dump["state"] = StateName();
    dump["record"] = Record();
    dump["hero"] = Hero(layout);
    dump["towers"] = Towers(layout);
    dump["panels"] = Panels(ui);
    dump["devtool"] = DevToolPages();
    if (const auto* logger = engine::FindObjectOfType<Corvane::Logger>())
        dump["logger"] = LoggerLines(*logger);
    dump["shop"] = Shop();
    dump["buttons"] = Buttons();
    dump["labels"] = Labels(ui);
    dump["screen"] = ScreenLayout(layout);
    dump["drop"] = Drop(layout);
    dump["effects"] = Effects();
    dump["reward"] = Reward(ui);
    dump["ads"] = Ads();
    dump["consent"] = Consent();
    dump["sound"] = Sound();
    return dump;
}

// The events and log lines are added here and not in StateDump, which keeps them out of the hash.
Json TakeDump() {
    Json dump = StateDump();
    dump["events"] = TakeRecordedAnalyticsEvents();
    dump["log"] = RecentLog();
    return dump;
}

// Hashes the written text, so adding, renaming or reordering a member of StateDump changes the
// hash of the same game state. Hashes can be compared just between builds that write the same
// members.
std::string StateHash() {
    return TextHash(engine::Json::Dump(StateDump()));
}

std::string TakeDumpLine() {
    return engine::Json::Dump(TakeDump());
}

// Converts the array that Buttons makes back into strings, so the names and their order match the
// dump's "buttons". The conversion relies on Buttons holding nothing but strings.
std::vector<std::string> TappableButtons() {
    return Buttons().get<std::vector<std::string>>();
}

} // namespace app
