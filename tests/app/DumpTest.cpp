/*
 * Builds small scenes by hand and checks the JSON that app::TakeDump makes of them. Towers,
 * floors, slots and figures are linked directly through their fields, so no level file or game
 * manager is involved. Most expectations compare serialised text, which pins the order of members
 * and the form of numbers as well as the values. The saved record is read through engine::Prefs,
 * which the fixture opens on a temporary directory before each test body.
 */
#include "app/Dump.h"
#include "tests/support/TestWorld.h"

#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/EventManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

class Dump : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    // Runs after all members are constructed, so dir_ is already filled although it is declared
    // further down.
    void SetUp() override { engine::Prefs::Open(dir_); }

    // A tower at world x with one floor per entry, each floor with slots of the given start types.
    TowerManager* AddTower(const std::string& name, float x,
                           const std::vector<std::vector<SlotType>>& floors) {
        engine::GameObject* root = engine::CreateObject(name);
        root->transform()->SetPosition({x, 0, 0});
        auto* manager = root->AddComponent<TowerManager>();
        for (size_t f = 0; f < floors.size(); ++f) {
            engine::GameObject* floorObject = engine::CreateObject("Floor", root->transform());
            auto* floor = floorObject->AddComponent<Tower>();
            floor->index = int(f);
            // The links run both ways, floor to manager here and manager to floor through
            // towerDatas, and likewise between slot and floor. Tests reach a slot as
            // towerDatas[f].tower->slots[s], in the order the floors were passed in.
            floor->towerManager = manager;
            for (SlotType type : floors[f]) {
                auto* slot = engine::CreateObject("Slot", floorObject->transform())->AddComponent<Slot>();
                slot->slotType = slot->startSlotType = type;
                slot->tower = floor;
                floor->slots.push_back(slot);
            }
            manager->towerDatas.push_back({0, 0, floor});
        }
        return manager;
    }

    // Puts a new figure in the slot and sets both halves of the link, slot->character and
    // figure->currentSlot. The halves are independent fields: the dragging check later clears only
    // the first.
    Character* Seat(Slot* slot, SlotType type, int healt) {
        auto* figure = engine::CreateObject("Figure")->AddComponent<Character>();
        figure->slotType = figure->startSlotType = type;
        figure->healt = healt;
        slot->character = figure;
        figure->currentSlot = slot;
        return figure;
    }

    // Must stay above dir_, whose initialiser reads it: members are initialised in the order they
    // are declared.
    testsupport::TempDir temp_{"dump"};
    std::string dir_ = temp_.str();
};

// ordered_json keeps members in insertion order, so comparing this list checks the order of the
// keys as well as their names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

} // namespace

TEST_F(Dump, MembersInOrderOnASceneWithoutGameManager) {
    engine::CreateObject("Go")->AddComponent<engine::Button>();
    // Not interactable, so the "buttons" list checked below holds "Go" alone.
    engine::CreateObject("Off")->AddComponent<engine::Button>()->interactable = false;
    engine::Log::Write("hello");
    engine::Engine::StepFrames(2);

    // Kept in one variable for all the checks: taking another dump first would leave "log" empty
    // and lose "hello".
    Json dump = app::TakeDump();
    EXPECT_EQ(Keys(dump), (std::vector<std::string>{
                              "frame",   "time",    "scene", "state",   "record", "hero",   "towers",
                              "panels",  "devtool", "shop",  "buttons", "labels", "screen", "drop",
                              "effects", "reward",  "ads",   "consent", "sound",  "events", "log"}));
    EXPECT_EQ(dump["frame"], 2);
    // Two frames have run but the clock shows one step of 1/60. The expected value is rounded to
    // float before widening, as 1.0 / 60.0 in double differs by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), double(1.0f / 60.0f));
    EXPECT_EQ(dump["scene"], "Untitled");
    EXPECT_TRUE(dump["state"].is_null());
    EXPECT_TRUE(dump["record"].is_null());
    EXPECT_TRUE(dump["hero"].is_null());
    EXPECT_EQ(dump["towers"], Json::array());
    EXPECT_EQ(
        dump["panels"].dump(),
        R"({"win":false,"lose":false,"retry":false,"tutorial":false,"splash":false,)"
        R"("GG_UI_ProgressBar_Step":null,"GG_UI_ProgressBar_Slider":null,"reward":false,"helper":false,)"
        R"("ad":false,"consent":false,"shop":false,"settings":false,"rate":false,"devtool":false})");
    EXPECT_TRUE(dump["shop"].is_null());
    EXPECT_EQ(dump["buttons"], Json({"Go"}));
    EXPECT_EQ(
        dump["labels"].dump(),
        R"({"level":null,"coin":"","tutorial":null,"tutorialCaption":null,"caption":null,"splash":null,"fps":""})");
    EXPECT_EQ(dump["screen"].dump(), R"({"labels":[],"floors":[],"figures":[],"captions":[]})")
        << "no camera, nothing on the screen";
    EXPECT_EQ(dump["drop"].dump(), R"({"target":null,"refused":false})");
    EXPECT_EQ(
        dump["effects"].dump(),
        R"({"bursts":0,"shake":false,"dust":0,"rings":0,"flashes":0,"swelling":0,"flyingCoins":0,"heroPose":""})");
    EXPECT_TRUE(dump["reward"].is_null()) << "no level interface, no reward screen";
    // No SDK layer in this scene: adverts off, consent unanswered.
    EXPECT_EQ(
        dump["ads"].dump(),
        R"({"sdk":"off","banner":"none","interstitial":"none","rewarded":"none","interstitialRetries":0,)"
        R"("rewardedRetries":0,"gameplaySeconds":0.0,"interstitialDelay":25})");
    EXPECT_EQ(dump["consent"].dump(), R"({"state":0,"verified":false})");
    EXPECT_EQ(dump["sound"].dump(), R"({"volume":80,"muted":false,"music":false})");
    EXPECT_EQ(dump["events"], Json::array());
    EXPECT_EQ(dump["log"], Json({"hello"}));
    // Log lines are handed out once.
    EXPECT_EQ(app::TakeDump()["log"], Json::array());

    // One line, no line feed inside.
    EXPECT_EQ(app::TakeDumpLine().find('\n'), std::string::npos);
}

TEST_F(Dump, RecordKeepsItsStoredOrderOrIsNullWhenUnreadable) {
    // The keys are deliberately not alphabetical: a sorting JSON type would put "aBVarient" first
    // and fail the text comparison.
    engine::Prefs::SetString("data", R"({"level":3,"coin":7,"aBVarient":1})");
    EXPECT_EQ(app::TakeDump()["record"].dump(), R"({"level":3,"coin":7,"aBVarient":1})");
    engine::Prefs::SetString("data", "{broken");
    EXPECT_TRUE(app::TakeDump()["record"].is_null());
    engine::Prefs::DeleteKey("data");
    // The key now holds an integer instead of a string, which has to give null just as the
    // malformed text above does.
    engine::Prefs::SetInt("data", 4);
    EXPECT_TRUE(app::TakeDump()["record"].is_null());
}

TEST_F(Dump, TowersLeftToRightWithFloorsSlotsAndTheHero) {
    // Made right to left, so the numbering has to come from world x.
    TowerManager* right = AddTower("Right", 8, {{SlotType::Friendly, SlotType::Enemy}});
    right->finishTower = true;
    TowerManager* left =
        AddTower("Left", -4, {{SlotType::Friendly}, {SlotType::Friendly, SlotType::Friendly}});

    Slot* enemySlot = right->towerDatas[0].tower->slots[1].get();
    Character* enemy = Seat(enemySlot, SlotType::Enemy, 12);
    enemy->boss = true;
    Slot* upper = left->towerDatas[1].tower->slots[1].get();
    Character* hero = Seat(upper, SlotType::Friendly, 5);
    auto* upgrade = engine::CreateObject("Pickup")->AddComponent<CharacterUpgrade>();
    upgrade->upgradeType = UpgradeType::Multiple;
    // 1.5 is exact in binary, so it prints as 1.5 even after widening from float to double; a
    // value such as 1.1f would print a long tail.
    upgrade->value = 1.5f;
    left->towerDatas[0].tower->slots[0]->characterUpgrade = upgrade;

    Json dump = app::TakeDump();
    // The Friendly figure is reported as the hero, not the Enemy one. Its tower stands at x = -4,
    // left of 8, so it is tower 0 although it was made second; towerDatas[1] and slots[1] give
    // floor 1 and slot 1.
    EXPECT_EQ(dump["hero"].dump(),
              R"({"healt":5,"type":"Friendly","fall":false,"tower":0,"floor":1,"slot":1})");
    const Json& towers = dump["towers"];
    // ASSERT rather than EXPECT, because towers is const and indexing a const Json array past its
    // end is undefined.
    ASSERT_EQ(towers.size(), 2u);
    EXPECT_EQ(towers[0]["finish"], false);
    EXPECT_EQ(towers[1]["finish"], true);
    ASSERT_EQ(towers[0]["floors"].size(), 2u);
    EXPECT_EQ(towers[0]["floors"][1]["index"], 1);
    EXPECT_EQ(towers[0]["floors"][0]["slots"][0].dump(),
              R"({"type":"Friendly","start":"Friendly","figure":null,)"
              R"("upgrade":{"type":"Multiple","value":1.5},"lock":false,"key":false})");
    EXPECT_EQ(towers[1]["floors"][0]["slots"][1]["figure"].dump(),
              R"({"healt":12,"type":"Enemy","start":"Enemy","boss":true,"fall":false})");

    // While dragged the hero keeps its currentSlot, but stands in no slot.
    upper->character = nullptr;
    // Copied by value, since the dump it is taken from is a temporary that ends with this
    // statement.
    Json dragged = app::TakeDump()["hero"];
    EXPECT_TRUE(dragged["tower"].is_null() && dragged["floor"].is_null() && dragged["slot"].is_null());
    EXPECT_EQ(dragged["healt"], 5);

    // A retired floor leaves the numbering: the floor above becomes floor 0.
    engine::DestroyImmediate(left->towerDatas[0].tower->gameObject());
    // Seated again so that its place can be found; otherwise "floor" would be null as in the
    // dragged case. The hero has not moved, yet its floor goes from 1 to 0.
    upper->character = hero;
    Json after = app::TakeDump();
    EXPECT_EQ(after["towers"][0]["floors"].size(), 1u);
    EXPECT_EQ(after["hero"]["floor"], 0);
}
