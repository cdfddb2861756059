/*
 * Copies a parsed level table into one record per tower; Read and ReadText differ in where the
 * text comes from, and both drop the old records before they try, so a failed read cannot leave
 * stale ones.
 */
#include "content/levels/CSVReader.h"

#include "content/levels/LevelTable.h"
#include "core/Strings.h"

namespace {

std::vector<CSVReader::CSVTowerData> TowerDatas(const content::LevelTable& table) {
    std::vector<CSVReader::CSVTowerData> towers;
    for (const content::LevelTable::Column& column : table.columns) {
        CSVReader::CSVTowerData tower;
        tower.towerName = column.name;
        tower.SetFlourData(column.cells);
        towers.push_back(std::move(tower));
    }
    return towers;
}

} // namespace

void CSVReader::CSVTowerData::SetFlourData(const std::vector<std::string>& columns) {
    flourDatas.clear();
    // Empty cells are dropped, so a position in flourDatas is not the cell's row once a gap came
    // before it.
    for (const std::string& cell : columns)
        if (!cell.empty()) flourDatas.push_back({cell});
}

std::vector<std::string> CSVReader::GetHeader(const std::string& line) {
    return core::Split(core::Trim(line), ',');
}

std::vector<std::string> CSVReader::GetColumn(const std::vector<std::string>& lines, int index) {
    std::vector<std::string> cells;
    for (size_t row = 1; row < lines.size(); ++row) {
        std::vector<std::string> line = core::Split(core::Trim(lines[row]), ',');
        // Lines may differ in length; padding with an empty string keeps result i tied to line i +
        // 1.
        cells.push_back(index >= 0 && index < static_cast<int>(line.size()) ? line[index] : std::string());
    }
    return cells;
}

bool CSVReader::Read(const std::string& path, std::string& error) {
    cSVTowerDatas.clear();
    content::LevelTable table;
    if (!content::LoadLevelTable(path, table, error)) return false;
    cSVTowerDatas = TowerDatas(table);
    return true;
}

bool CSVReader::ReadText(const std::string& text, const std::string& fileNameForErrors, std::string& error) {
    cSVTowerDatas.clear();
    content::LevelTable table;
    if (!content::ReadLevelTable(text, fileNameForErrors, table, error)) return false;
    cSVTowerDatas = TowerDatas(table);
    return true;
}
