// The tower shop in a started level: what the tiles and the buy button offer, previews and closing, buying,
// the stored shop data and what is mended in it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "battle/Character.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/GameData.h"
#include "platform/engine/Json.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Text.h"
#include "shop/TowerShopData.h"
#include "shop/TowerShopPanel.h"
#include "tests/support/PlayedLevel.h"
#include "ui/GG_UI_CoinPanel.h"

namespace {

using nlohmann::ordered_json;

// The same text is the key in storage and the mark by which the shop's log lines are found.
constexpr const char* kKey = TowerShopData::kAssetName;

// The shipped list with Wood (the second look) at `woodPrice`.
std::string ShopWithWoodAt(int woodPrice) {
    // Wood always sits at index 1 of the list, which the tests rely on when they read the stored
    // items by position. A price of -1 stands for a look unlocked by the social page instead of
    // being bought.
    return R"({"itemDatas":[{"towerName":"Classic","purchased":true,"price":0},)"
           R"({"towerName":"Wood","purchased":false,"price":)" +
           std::to_string(woodPrice) +
           R"(},{"towerName":"Brick","purchased":false,"price":600}],"currentSelectTowerName":"Classic"})";
}

class Shop : public testsupport::PlayedLevel {
  protected:
    // Writes the player's record and, if given, the shop's text, and saves both before the game
    // starts, so that the game finds them as an earlier session would have left them. An empty
    // storedShop leaves the key as it is: absent in a new folder, but still holding the previous
    // shop when the folder has been used. A second Start in one test needs world_.Renew() before
    // it.
    void Start(int coin, const std::string& storedShop = "") {
        OpenStorage();
        engine::Prefs::SetString("data", "{\"coin\":" + std::to_string(coin) + ",\"setABVarient\":true}");
        if (!storedShop.empty()) engine::Prefs::SetString(kKey, storedShop);
        ASSERT_TRUE(engine::Prefs::Save());
        Launch();
        ASSERT_NE(Panel(), nullptr);
    }

    static TowerShopPanel* Panel() { return engine::FindObjectOfType<TowerShopPanel>(); }
    static TowerShopItem* Tile(const std::string& look) { return Panel()->GetTowerShopItem(look); }
    // Reads the badge's own switch and not whether its parents are active, so it also works while
    // the shop is closed. A badge that does not exist counts as not shown.
    static bool Shown(const std::string& badge, const std::string& look) {
        engine::Transform* t = Tile(look)->transform()->Find(badge);
        return t && t->gameObject()->activeSelf();
    }
    static std::string CoinLabel() { return Panel()->coinPanel->coinText->text; }

    // What every floor of every tower shows: its look, whether it is tinted dark, whether it is an enemy's.
    struct Worn {
        std::string look;
        bool dark = false;
        bool enemy = false;
    };
    static std::vector<Worn> Floors() {
        std::vector<Worn> out;
        for (TowerManager* tower : engine::FindObjectsOfType<TowerManager>())
            for (TowerData& data : tower->towerDatas)
                for (Tower::MeshData& mesh : data.tower->meshDatas)
                    if (mesh.mesh->activeSelf()) {
                        // Only the active mesh of a floor is what the player sees. The dark tint
                        // is recognised by an exact match with the preview's grey on the first
                        // material, so a change to that colour has to be made here too. Group 0 is
                        // the enemy's.
                        auto* renderer = mesh.mesh->GetComponent<engine::MeshRenderer>();
                        out.push_back({mesh.towerName,
                                       renderer->materials()[0]->color == engine::Color{0.1f, 0.1f, 0.1f, 1},
                                       data.groupID == 0});
                    }
        return out;
    }
    // The hero's floors wear `look`; the enemies' keep the theme's plain one in their own colours.
    static void ExpectAllFloors(const std::string& look, bool dark) {
        std::vector<Worn> floors = Floors();
        ASSERT_FALSE(floors.empty());
        int hero = 0, enemy = 0;
        for (const Worn& floor : floors) {
            (floor.enemy ? enemy : hero) += 1;
            EXPECT_EQ(floor.look, floor.enemy ? "Classic" : look) << (floor.enemy ? "an enemy's floor" : "");
            EXPECT_EQ(floor.dark, dark && !floor.enemy)
                << look << (dark && !floor.enemy ? " should be dark grey" : " should wear its colours");
        }
        // Both kinds of floor must have been found; otherwise the loop could pass without having
        // checked the hero's or the enemies' side at all.
        EXPECT_GT(hero, 0);
        EXPECT_GT(enemy, 0);
    }
    // Parsing throws on text that is not JSON, so a test that calls this also fails when the shop
    // stored something unreadable.
    static ordered_json Stored() { return ordered_json::parse(engine::Prefs::GetString(kKey)); }

    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run.
    void Preview(const std::string& look) {
        ASSERT_TRUE(Tap("OpenShopButton"));
        ASSERT_TRUE(Tap("ShopTile:" + look));
    }
};

TEST_F(Shop, WhatTheTilesAndTheBuyButtonOffer) {
    struct Case {
        int coin, woodPrice;
        bool affordableBadge, buyPressable;
    };
    const Case cases[] = {
        {600, 600, true, true},   // a balance equal to the price
        {599, 600, false, false}, // one coin short
        {0, 0, false, true},      // free for coins: no badge, but it can be bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coin " + std::to_string(c.coin) + ", Wood at " + std::to_string(c.woodPrice));
        Start(c.coin, ShopWithWoodAt(c.woodPrice));
        EXPECT_EQ(Shown("Warning", "Wood"), c.affordableBadge);
        EXPECT_EQ(Panel()->mainWarning->activeSelf(), c.affordableBadge) << "the open button's badge";
        Preview("Wood");
        EXPECT_EQ(Panel()->buyButtonPriceText->text, std::to_string(c.woodPrice));
        EXPECT_EQ(Pressable("BuyButton") != nullptr, c.buyPressable);
        EXPECT_EQ(Pressable("SelectButton"), nullptr);
        // Ends this case's world so that the next Start opens storage and launches afresh.
        world_.Renew();
    }
}

TEST_F(Shop, CloseIsIgnoredForASecondAfterATileTapAndPutsTheLookInUseBackUntinted) {
    Start(0);
    Preview("Wood");
    // The preview's tint is checked once the second in which closing is ignored has passed.
    Wait(1.05f);
    ExpectAllFloors("Wood", true);

    // A new tile tap starts the second again. Close is refused at 0.5 s and accepted at 0.5 + 0.6
    // = 1.1 s.
    ASSERT_TRUE(Tap("ShopTile:Brick"));
    Wait(0.5f);
    ASSERT_TRUE(Tap("CloseShopButton"));
    EXPECT_TRUE(Panel()->IsOpen()) << "closed 0.5 s after a tap";
    Wait(0.6f);
    ASSERT_TRUE(Tap("CloseShopButton"));
    EXPECT_FALSE(Panel()->IsOpen());
    ExpectAllFloors("Classic", false);
    EXPECT_TRUE(Pressable("OpenShopButton"));
    EXPECT_EQ(Stored()["currentSelectTowerName"], "Classic");
}

TEST_F(Shop, BuyingPaysTheCountedPriceAndTheLookStaysAfterARestart) {
    Start(1500, ShopWithWoodAt(1000));
    Preview("Wood");
    Wait(1.05f);
    ASSERT_TRUE(Tap("BuyButton"));
    // The balance drops at once, 1500 - 1000 = 500, while the label takes time to follow. At 0.2 s
    // it must be strictly between the two amounts, and at 0.6 s it must have arrived.
    EXPECT_EQ(GameData::Shipped().coin, 500);
    ExpectAllFloors("Wood", false);
    Wait(0.2f);
    int counting = std::stoi(CoinLabel());
    EXPECT_LT(counting, 1500);
    EXPECT_GT(counting, 500) << "the label counts, it does not jump";
    Wait(0.4f);
    EXPECT_EQ(CoinLabel(), "500");
    EXPECT_EQ(Stored()["currentSelectTowerName"], "Wood");
    EXPECT_EQ(Stored()["itemDatas"][1]["purchased"], true);
    EXPECT_TRUE(Pressable("SelectedButton")) << "the look bought is the look in use";

    // A restart reads everything from storage again, so what follows shows that the purchase was
    // saved and not just held in memory.
    Relaunch();
    EXPECT_EQ(GameData::Shipped().coin, 500);
    EXPECT_EQ(Panel()->LookInUse(), "Wood");
    ExpectAllFloors("Wood", false);
    EXPECT_TRUE(Shown("Bought", "Wood"));
    EXPECT_FALSE(Shown("Locked", "Wood"));
}

// Coins and looks change together or not at all: a crash between two saves would keep one without the other.
TEST_F(Shop, EachChangeOfOwnershipIsOneReplacementOfTheStoreHoldingBothKeys) {
    struct Case {
        const char* look;
        const char* button;
        int coinAfter;
    };
    const Case cases[] = {
        {"Wood", "BuyButton", 200},       // 500 - 300
        {"Crystal", "TiktokButton", 500}, // unlocked by its page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The folder is shared by the cases, so the second one starts with Wood already owned.
        // Only the coin record is written anew, which is why both cases begin at 500.
        Start(500);
        Preview(c.look);
        Wait(1.05f);
        // Saves are counted from just before the press, which leaves out those made during the
        // start and the preview.
        int before = engine::Prefs::Saves();
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(engine::Prefs::Saves() - before, 1) << "one save for the record and the shop";
        // The file itself is read, not Prefs, because the point is what a crash right after the
        // press would leave on disk.
        std::ifstream file(dir / "prefs.json");
        ordered_json store = ordered_json::parse(file);
        // Each value in the store is itself JSON kept as text, so it is parsed a second time.
        ordered_json record = ordered_json::parse(store["data"]["value"].get<std::string>());
        ordered_json shop = ordered_json::parse(store[kKey]["value"].get<std::string>());
        EXPECT_EQ(record["coin"], c.coinAfter);
        EXPECT_EQ(shop["currentSelectTowerName"], c.look);
        for (const ordered_json& item : shop["itemDatas"]) {
            if (item["towerName"] == c.look) {
                EXPECT_EQ(item["purchased"], true);
            }
        }
        world_.Renew();
    }
}

// What the shop settles on at a start (its first list, a replacement for what it cannot read, a mended
// or repriced list) is on disk at once, not only in memory until some later save.
TEST_F(Shop, WhatTheShopSettlesOnAtAStartIsOnDisk) {
    struct Case {
        const char* what;
        std::string stored;
    };
    // The first launch has to stay first: its empty text writes no shop, and in a later place it
    // would find the shop left by the case before it.
    const Case cases[] = {
        {"a first launch", ""},
        {"not shop data", "[1, 2]"},
        {"a look without a price",
         R"({"itemDatas":[{"towerName":"Classic","purchased":true,"price":0},{"towerName":"Wood"}],)"
         R"("currentSelectTowerName":"Classic"})"},
        {"the social look of an old version", ShopWithWoodAt(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(0, c.stored);
        std::ifstream file(dir / "prefs.json");
        // With exceptions turned off, a missing or broken file gives a value that is not an
        // object, and the ASSERT below reports it in place of a throw.
        ordered_json store = ordered_json::parse(file, nullptr, false);
        ASSERT_TRUE(store.is_object() && store.contains(kKey));
        EXPECT_EQ(store[kKey]["value"], engine::Prefs::GetString(kKey));
        world_.Renew();
    }
}

TEST_F(Shop, ThePurchaseIsRefusedWhenTheBalanceDoesNotCoverThePrice) {
    Start(999, ShopWithWoodAt(1000));
    Preview("Wood");
    // Calling the handler directly goes past the button's disabled state, so the refusal at 999
    // coins against a price of 1000 must come from the purchase itself.
    Panel()->BUYBUTTON(); // a press that slipped past the disabled button
    EXPECT_EQ(GameData::Shipped().coin, 999);
    EXPECT_FALSE(Panel()->GetItemData("Wood")->purchased);
    EXPECT_EQ(Panel()->LookInUse(), "Classic");
}

// The counterpart to the refusal at one coin short: 1000 - 1000 leaves 0, and the purchase goes
// through.
TEST_F(Shop, ABalanceOfExactlyThePriceBuysTheLook) {
    Start(1000, ShopWithWoodAt(1000));
    Preview("Wood");
    Panel()->BUYBUTTON();
    EXPECT_EQ(GameData::Shipped().coin, 0);
    EXPECT_TRUE(Panel()->GetItemData("Wood")->purchased);
    EXPECT_EQ(Panel()->LookInUse(), "Wood");
}

// With no coins at all, Crystal can only become owned through its page. Classic, owned from the
// start, is then put back into use by the select button, with no payment involved.
TEST_F(Shop, AnOwnedLookIsPutToUseAndTheSocialLookIsUnlockedByItsPage) {
    Start(0);
    Preview("Crystal");
    Wait(1.05f);
    ASSERT_TRUE(Tap("TiktokButton"));
    EXPECT_EQ(Panel()->LookInUse(), "Crystal");
    ExpectAllFloors("Crystal", false);
    ordered_json opened;
    // The loop keeps the last browser event, so the check is on the page opened most recently.
    for (const auto& event : Events())
        if (event["service"] == "browser") opened = event;
    EXPECT_EQ(opened["params"]["url"], "https://video.example.com/@floorfall");

    ASSERT_TRUE(Tap("ShopTile:Classic"));
    Wait(1.05f);
    ASSERT_TRUE(Tap("SelectButton"));
    EXPECT_EQ(Panel()->LookInUse(), "Classic");
    EXPECT_EQ(Stored()["currentSelectTowerName"], "Classic");
}

TEST_F(Shop, PlayHidesTheShopAndBringsTheFiguresBack) {
    Start(0);
    Preview("Wood");
    Wait(0.2f);
    // Open, the shop takes every press: PLAY lies under its sheet, out of reach even where tiles leave gaps.
    EXPECT_FALSE(Tap("PlayButton"));
    EXPECT_TRUE(Panel()->shopArea->activeSelf());
    // Together with the 0.2 s above, this passes the second after the tile tap in which closing is
    // ignored.
    Wait(1.0f);
    ASSERT_TRUE(Tap("CloseShopButton"));
    ASSERT_TRUE(Tap("PlayButton"));
    EXPECT_FALSE(Panel()->panel->activeSelf());
    ExpectAllFloors("Classic", false);
    // The figures' meshes must be active again once play begins, not only the towers restored.
    for (Character* figure : engine::FindObjectsOfType<Character>())
        EXPECT_TRUE(figure->mesh->gameObject()->activeSelf());
}

// Pressed while the tapped tile's preview still sinks: the towers end on the look in use, untinted. (PLAY
// was the third way in, before the open shop held it out of reach.)
TEST_F(Shop, ALookChangedBeforeThePreviewEndsLeavesNoTint) {
    struct Case {
        const char* button;
        const char* look;
        int coin;
        const char* inUse;
    };
    const Case cases[] = {
        {"BuyButton", "Wood", 5000, "Wood"},
        {"TiktokButton", "Crystal", 0, "Crystal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A new installation each time: nothing bought yet.
        std::filesystem::remove_all(dir);
        // Removing everything takes the folder itself too, so it has to exist again before Start
        // writes the storage into it.
        std::filesystem::create_directories(dir);
        Start(c.coin);
        Preview(c.look);
        // The press comes 0.2 s into the preview, while it is still running. The 1.5 s after it
        // let the preview run out, so a tint applied late would show in the floors.
        Wait(0.2f);
        ASSERT_TRUE(Tap(c.button));
        Wait(1.5f);
        EXPECT_EQ(Panel()->LookInUse(), c.inUse);
        ExpectAllFloors(c.inUse, false);
        world_.Renew();
    }
}

TEST_F(Shop, ASecondItemForTheSocialPageCostsAThousandFromTheNextLoad) {
    // The list already has Wood at -1 in second place. Loading turns that into 1000 and stores the
    // list again at once, so memory and storage are both checked.
    Start(0, ShopWithWoodAt(-1));
    EXPECT_EQ(Panel()->GetItemData("Wood")->price, 1000);
    EXPECT_EQ(Stored()["itemDatas"][1]["price"], 1000) << "stored again at once";
}

// The tiles offer what is stored: its prices (the second look's -1 already turned into 1000), its looks in
// its order in the tiles' places, and for a look the social page unlocks, a visit.
TEST_F(Shop, TheTilesOfferTheStoredItemsAndPrices) {
    Start(5000,
          R"({"itemDatas":[{"towerName":"Classic","purchased":true,"price":0},)"
          R"({"towerName":"Wood","purchased":false,"price":-1},)"
          R"({"towerName":"Stone","purchased":false,"price":-1},)"
          R"({"towerName":"Brick","purchased":false,"price":700}],"currentSelectTowerName":"Classic"})");
    struct Case {
        const char* look;
        const char* price;
        bool locked, free;
    };
    // Wood and Stone are both stored at -1, but only the second item is repriced. Stone keeps -1,
    // so its tile offers a visit and carries the free badge in place of the lock.
    const Case cases[] = {
        {"Wood", "1000", true, false}, {"Stone", "VISIT", false, true}, {"Brick", "700", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        engine::Transform* price = Tile(c.look)->transform()->Find("Price");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->gameObject()->GetComponent<engine::Text>()->text, c.price);
        EXPECT_EQ(Shown("Locked", c.look), c.locked);
        EXPECT_EQ(Shown("Free", c.look), c.free);
    }
    // Stone and Brick take the third and fourth places; the looks not stored are not offered.
    EXPECT_EQ(Tile("Stone")->Spot(), Tile("Brick")->Spot() - (engine::Vec2{170, 0}));
    ASSERT_TRUE(Tap("OpenShopButton"));
    for (const char* look : {"Candy", "Crystal", "Gold"})
        EXPECT_EQ(Pressable(std::string("ShopTile:") + look), nullptr) << look;
    ASSERT_TRUE(Tap("ShopTile:Wood"));
    EXPECT_EQ(Panel()->buyButtonPriceText->text, "1000") << "the tile and BUY say the same";
    ASSERT_TRUE(Tap("ShopTile:Stone"));
    ASSERT_TRUE(Pressable("TiktokButton"));
    // The wording is read from the button's first child, so the label has to stay first in that
    // object.
    EXPECT_EQ(
        Panel()->tiktokButton->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text,
        "VISIT & UNLOCK")
        << "the button opens the page and unlocks the look; it plays no video";
}

// Works on the data alone, without a started game. Prices and order survive a reset; only
// ownership and the look in use go back to the first item.
TEST_F(Shop, ResetLeavesOnlyTheFirstLookOwnedAndInUse) {
    TowerShopData data;
    data.itemDatas = {{"Classic", true, 0}, {"Wood", true, 300}, {"Brick", true, 600}};
    data.currentSelectTowerName = "Brick";
    data.ResetGameData();
    EXPECT_EQ(
        engine::Json::ToJson(data),
        R"({"itemDatas":[{"towerName":"Classic","purchased":true,"price":0},{"towerName":"Wood","purchased":false,"price":300},{"towerName":"Brick","purchased":false,"price":600}],"currentSelectTowerName":"Classic"})");
}

// Text that is no shop data at all is kept aside before the shipped shop is stored over it.
TEST_F(Shop, StoredTextThatIsNoShopDataIsKeptAside) {
    const std::string aside = std::string(kKey) + ".unreadable";
    // The first text is JSON cut short. The second is well-formed JSON, but its item list is a
    // number. Both count as no shop data and are kept aside unchanged.
    for (const std::string stored : {"[1,2", R"({"itemDatas":7})"}) {
        SCOPED_TRACE(stored);
        Start(5000, stored);
        EXPECT_EQ(engine::Prefs::GetString(aside), stored);
        EXPECT_EQ(Stored()["currentSelectTowerName"], "Classic");
        // A new world with the storage opened again reads the file, so the copy kept aside is
        // shown to be on disk and not only in memory.
        world_.Renew();
        OpenStorage();
        EXPECT_EQ(engine::Prefs::GetString(aside), stored) << "on disk with the shipped shop";
        world_.Renew();
    }
}

TEST_F(Shop, StoredDataFromOutsideIsMendedWithOneLogLine) {
    struct Case {
        const char* what;
        std::string stored;
        std::string inUse;
        std::vector<std::string> looks;
    };
    const std::string owned = R"({"towerName":"Classic","purchased":true,"price":0})";
    // A missing first look is put back at the front. Of two items with one name the first is kept:
    // here the unbought Wood at 300, so Wood cannot stay in use and Classic takes over. A look in
    // use that is not in the list also falls back to Classic, and text that is no shop data gives
    // way to the whole shipped list.
    const Case cases[] = {
        {"the first look missing",
         R"({"itemDatas":[{"towerName":"Wood","purchased":true,"price":300}],)"
         R"("currentSelectTowerName":"Wood"})",
         "Wood",
         {"Classic", "Wood"}},
        {"a look twice",
         R"({"itemDatas":[)" + owned +
             R"(,{"towerName":"Wood","purchased":false,"price":300},)"
             R"({"towerName":"Wood","purchased":true,"price":1}],"currentSelectTowerName":"Wood"})",
         "Classic",
         {"Classic", "Wood"}},
        {"a look in use that is not an item",
         R"({"itemDatas":[)" + owned + R"(],"currentSelectTowerName":"Marble"})",
         "Classic",
         {"Classic"}},
        {"a price below -1",
         R"({"itemDatas":[)" + owned +
             R"(,{"towerName":"Brick","purchased":false,"price":-50}],)"
             R"("currentSelectTowerName":"Classic"})",
         "Classic",
         {"Classic", "Brick"}},
        {"not shop data",
         "[1,2",
         "Classic",
         {"Classic", "Wood", "Brick", "Stone", "Candy", "Crystal", "Gold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(5000, c.stored);
        int lines = 0;
        // Each matching line adds one, so mending that logged every repaired item separately would
        // fail as surely as mending that logged nothing.
        for (const std::string& line : engine::Log::TakeRecent())
            lines += line.find(kKey) != std::string::npos;
        EXPECT_EQ(lines, 1) << "one line says what was mended";
        TowerShopData& data = *Panel()->towerShopData;
        std::vector<std::string> looks;
        for (const ItemData& item : data.itemDatas)
            looks.push_back(item.towerName);
        EXPECT_EQ(looks, c.looks);
        EXPECT_EQ(data.currentSelectTowerName, c.inUse);
        // Whatever was stored, the first look is owned after loading, so there is always one that
        // can be in use.
        EXPECT_TRUE(data.itemDatas.front().purchased);
        // Find gives null when the list has no Brick, so the price is checked just in the cases
        // that hold one. The stored -50 must have been raised to at least -1, the lowest price
        // with a meaning.
        if (ItemData* brick = data.Find("Brick")) {
            EXPECT_GE(brick->price, -1);
        }
        ExpectAllFloors(c.inUse, false);
        // The mended data is put through the shop's own soundness check, where an empty text means
        // nothing is wrong, so the next load will not have to mend it again.
        EXPECT_EQ(TowerShopData::Unsound(data), "") << "what is stored again is sound";
        world_.Renew();
    }
}

} // namespace
