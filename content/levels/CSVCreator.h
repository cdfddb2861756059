// Authoring tool: turns a designer's list of towers and floor entries into a level's CSV text. It prices
// every enemy from the hero's running power, moves stray upgrades, shuffles the floors and writes the
// cells. Nothing in play calls it; every random draw comes from the stream it is handed (the world's by
// default), so a seed gives the same text every time.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/UpgradeType.h"
#include "platform/engine/Random.h"

class CSVCreator {
  public:
    enum class ItemType : int { Null = 0, Start = 1, End = 2, Add = 3, Multiple = 4, Percent = 5 };

    struct CSV_FloorData {
        std::string className;
        ItemType upgradeType = ItemType::Null;
        float value = 0;
        float totalValue = 0;
        bool priced = false; // an enemy whose power the designer wrote: the running power leaves it alone
        int single = -1;     // an enemy: 1 always one enemy, 0 always a pair, -1 as the draw falls
        int lock = 0;        // an upgrade: Lock=N, 0 for none
        int chest = 0;       // an enemy: Chest=N, 0 for none
    };

    struct CSV_TowerData {
        std::string className;
        std::vector<CSV_FloorData> floorDatas;
    };

    // In column order; tower 0 is the hero's.
    std::vector<CSV_TowerData> towerDatas;
    // False writes the finish tower's top floor as an enemy like any other rather than the boss.
    bool boss = true;
    // The shuffle leaves every empty floor below its tower's upgrades, where each makes a floor; by default
    // an empty floor above them all makes none.
    bool emptyFloorsFirst = false;

    // One step of the hero's running power.
    static float CalculateItemType(ItemType type, float value, float total);
    // Running totals over `data` in order; prices every enemy entry that follows another entry.
    static void CalculateItems(std::span<CSV_FloorData> data,
                               engine::RandomStream& random = engine::Random::Stream());
    static void ClearItems(std::span<CSV_FloorData> data);

    // Upgrades below a tower's top run move to the top of the previous tower.
    void CalculateUpgrade();
    // Shuffles enemies and the rest of every tower apart; the finish tower's strongest floor goes last.
    void ShuffleFloor(engine::RandomStream& random = engine::Random::Stream());
    // Header, then one line per floor row; no line feed after the last line.
    std::string CSVDataString(engine::RandomStream& random = engine::Random::Stream());
    // Editor labels: "Tower 1", ... and "Null 9 Total: 19".
    void WriteDataInformation();

    // A float as the level text writes it: at most 7 significant digits, no trailing zeros, never an
    // exponent (12345678 is written 12345680).
    static std::string FloatText(float value);
    // "Null", "Start", "End", or the upgrade's own name ("Add", "Multiple", "Percent"), and back.
    static const char* ItemTypeName(ItemType type);
    static bool ItemTypeFromName(std::string_view name, ItemType& type);
    // The upgrade a floor entry carries; Null for enemy, start and end entries.
    static UpgradeType UpgradeOf(ItemType type);
    // A part of an enemy pair whose text is 3 to 5 characters long loses its last two digits' worth:
    // 123 becomes 100, 1234 becomes 1200, 12 and 123456 stay.
    static int RoundPairPart(int part);
    // Truncates toward zero; NaN gives 0 and values past the int range stop at its ends.
    static int TruncToInt(float value);
};
