// The map's markers follow the number of levels won; the panel hides when play starts.
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_MapIndicator.h"
#include "ui/GG_UI_MapPanel.h"

namespace {

// Builds a map panel from bare scene objects and reads back which of nine looks each marker shows.
// MakeMap wires the panel, its content, the current picture and the markers, and keeps raw
// pointers to them in a Map. Shown folds each marker's looks into one number, so a test compares
// the whole row after SetActive(true, levels won).
struct Map {
    GG_UI_MapPanel* panel = nullptr;
    engine::GameObject* content = nullptr;
    engine::Image* current = nullptr;
    std::vector<std::array<engine::GameObject*, 9>> looks;
};

Map MakeMap(int markers, std::vector<GG_UI_MapPanel::MapImage> images) {
    Map map;
    engine::GameObject* root = engine::CreateObject("MapPanel");
    map.panel = root->AddComponent<GG_UI_MapPanel>();
    map.content = engine::CreateObject("MapContent", root->transform());
    map.current = engine::CreateObject("Current", root->transform())->AddComponent<engine::Image>();
    std::vector<GG_UI_MapIndicator*> indicators;
    for (int i = 0; i < markers; ++i) {
        engine::GameObject* marker = engine::CreateObject("Marker", root->transform());
        std::array<engine::GameObject*, 9> looks{};
        for (auto& look : looks)
            look = engine::CreateObject("Look", marker->transform());
        auto* indicator = marker->AddComponent<GG_UI_MapIndicator>();
        indicator->SetSceneData(looks);
        indicators.push_back(indicator);
        map.looks.push_back(looks);
    }
    map.panel->SetSceneData(map.content, map.current, nullptr, std::move(images), indicators);
    return map;
}

// The one look shown by each marker, as kind * 3 + status (ahead 0, current 1, won 2); -1 for none.
std::vector<int> Shown(const Map& map) {
    std::vector<int> out;
    for (const auto& looks : map.looks) {
        // A second active look turns the result into 99, outside the valid 0 to 8, so a marker
        // showing two looks at once can't match an expected row.
        int shown = -1;
        for (int i = 0; i < 9; ++i)
            if (looks[i]->activeSelf()) shown = shown == -1 ? i : 99;
        out.push_back(shown);
    }
    return out;
}

class MapPanel : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
};

TEST_F(MapPanel, MarkersFollowTheLevelsWon) {
    Map map = MakeMap(10, {{"a1", "a2"}, {"b1", "b2"}});
    map.panel->SetActive(true, 0);
    // The first marker is current (0 * 3 + 1 = 1), the middle one is the chest, kind 2 and ahead
    // (6), and the last is the boss, kind 1 and ahead (3).
    EXPECT_EQ(Shown(map), (std::vector<int>{1, 0, 0, 0, 6, 0, 0, 0, 0, 3}));
    EXPECT_EQ(map.current->sprite, "a1");

    // 14 wins on 10 markers are one full lap and 4 more: four markers are won, the chest is
    // current (2 * 3 + 1 = 7), and the second picture pair is used.
    map.panel->SetActive(true, 14);
    EXPECT_EQ(Shown(map), (std::vector<int>{2, 2, 2, 2, 7, 0, 0, 0, 0, 3}));
    EXPECT_EQ(map.current->sprite, "b1");

    // Going back from 14 to 9 also shows that a redraw clears the looks of the previous one.
    map.panel->SetActive(true, 9);
    EXPECT_EQ(Shown(map).back(), 4) << "the boss marker is current";
}

TEST_F(MapPanel, OddCountsHaveNoChestAndOneMarkerIsAlwaysTheBoss) {
    Map five = MakeMap(5, {});
    five.panel->SetActive(true, 2);
    EXPECT_EQ(Shown(five), (std::vector<int>{2, 2, 1, 0, 3}));
    Map one = MakeMap(1, {{"a1", "a2"}, {"b1", "b2"}});
    // With one marker each win is a full lap, so the marker stays current; 3 laps over two picture
    // pairs wrap to index 1, the b pair.
    one.panel->SetActive(true, 3);
    EXPECT_EQ(Shown(one), (std::vector<int>{4}));
    EXPECT_EQ(one.current->sprite, "b1") << "the picture pair advances with every level won";
}

TEST_F(MapPanel, PlayHidesThePanel) {
    Map map = MakeMap(10, {});
    map.panel->SetActive(true, 0);
    EXPECT_TRUE(map.content->activeSelf());
    EventManager::PlayGame.Raise();
    EXPECT_FALSE(map.content->activeSelf());
}

} // namespace
