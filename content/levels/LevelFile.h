// The second stage of reading a level file: its cells understood and checked, into plain records,
// before anything is built from them.
//
// The file is the CSV level format: a header of tower names, then one line per floor row, row 0 the
// bottom floor; column 0 is the hero's tower and the last column the finish tower. docs/levels.md
// gives the cell grammar and every error a file can have.
#pragma once

#include <string>
#include <vector>

#include "content/levels/LevelTable.h"
#include "core/UpgradeType.h"

namespace content {

struct EnemyPart {
    std::string look; // "Normal", "Fat", "Muscle" or "Boss"
    int power = 0;
};

struct LevelCell {
    enum class Kind { Empty, Player, Enemies, Boss, Upgrade };
    Kind kind = Kind::Empty;
    int power = 0;                  // Player and Boss
    std::vector<EnemyPart> enemies; // Enemies: one or two, Boss: one
    UpgradeType upgrade = UpgradeType::Null;
    float value = 0;   // the upgrade's operand
    int lockStep = 0;  // Lock=N after an upgrade part; 0 for none
    int chestCoin = 0; // Chest=N after an enemy part; 0 for none
    bool hasChest = false;
    bool hasLock = false;
};

struct LevelColumn {
    std::string name;
    // Bottom to top, up to the column's last non-empty cell; empty cells below it are empty floors.
    std::vector<LevelCell> floors;
};

struct LevelLayout {
    std::vector<LevelColumn> columns;
};

// On failure `error` is one LevelError line, FILE:ROW:CELL: what is wrong (the first fault in reading
// order), and `out` is untouched. With `allErrors` the check reads on past a fault and adds a line for
// each one it finds.
bool CheckLevelTable(const LevelTable& table, const std::string& fileName, LevelLayout& out,
                     std::string& error, std::vector<std::string>* allErrors = nullptr);
// Both stages: the table read from the text, then checked.
bool ParseLevelText(const std::string& text, const std::string& fileName, LevelLayout& out,
                    std::string& error);
bool LoadLevelFile(const std::string& path, LevelLayout& out, std::string& error,
                   std::vector<std::string>* allErrors = nullptr);
// Reads and checks the file as LoadLevelFile does, with the same error, and hands back its text rather
// than the layout: a few hundred bytes that ParseLevelText turns into the layout again when it is needed.
bool CheckLevelFile(const std::string& path, std::string& text, std::string& error);

} // namespace content
