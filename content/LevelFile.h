// A level file read into plain records and checked, before anything is built from it.
//
// The file is the CSV level format: a header of tower names, then one line per floor row, row 0 the
// bottom floor; column 0 is the hero's tower and the last column the finish tower. docs/levels.md
// gives the cell grammar and every error a file can have.
#pragma once

#include <string>
#include <vector>

namespace content {

enum class UpgradeKind { Null = 0, Add = 1, Multiple = 2, Percent = 3 };

struct EnemyPart {
    std::string look; // "Normal", "Fat", "Muscle" or "Boss"
    int power = 0;
};

struct LevelCell {
    enum class Kind { Empty, Player, Enemies, Boss, Upgrade };
    Kind kind = Kind::Empty;
    int power = 0;                  // Player and Boss
    std::vector<EnemyPart> enemies; // Enemies: one or two, Boss: one
    UpgradeKind upgrade = UpgradeKind::Null;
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

// On failure `error` is one line: FILE:ROW:COLUMN: what is wrong (1-based; row 1 is the header).
bool ParseLevelText(const std::string& text, const std::string& fileName, LevelLayout& out,
                    std::string& error);
bool LoadLevelFile(const std::string& path, LevelLayout& out, std::string& error);

} // namespace content
