// Authoring tool: reads a level file into one record per tower column with that column's non-empty
// cells in row order. Nothing in play calls it. A thin record over the level table (LevelTable), the
// lenient first stage of every level read.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

class CSVReader : public engine::Component {
  public:
    struct CSVFlourData {
        std::string data;
    };

    struct CSVTowerData {
        std::string towerName;
        std::vector<CSVFlourData> flourDatas;

        // Keeps the cells that are not the empty string.
        void SetFlourData(const std::vector<std::string>& columns);
    };

    struct PrefabData {
        engine::Template towerTemplate;
        engine::Template towerManager;
        engine::Template upgrade;
        engine::Template player;
        std::vector<engine::Template> enemys;
    };

    // Path of the level file this reader was given.
    std::string csvData;
    std::vector<CSVTowerData> cSVTowerDatas;
    PrefabData prefabData;
    std::vector<engine::Ref<engine::GameObject>> towers;

    // On failure cSVTowerDatas is left empty and `error` is one line "FILE:ROW:CELL: what is wrong",
    // ROW the line and CELL the cell on it, both counted from 1.
    bool Read(const std::string& path, std::string& error);
    bool ReadText(const std::string& text, const std::string& fileNameForErrors, std::string& error);

    // The first line trimmed and split at every comma, empty cells kept.
    static std::vector<std::string> GetHeader(const std::string& line);
    // Cell `index` of every line after the first (each trimmed first); a line without it gives "".
    static std::vector<std::string> GetColumn(const std::vector<std::string>& lines, int index);
};
