#include "app/LevelCommand.h"

#include <ostream>

#include "content/levels/CSVReader.h"
#include "content/levels/LevelDesign.h"
#include "platform/engine/Json.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

std::string TowersJson(const CSVReader& reader) {
    std::string text = "[";
    for (size_t t = 0; t < reader.cSVTowerDatas.size(); ++t) {
        const CSVReader::CSVTowerData& tower = reader.cSVTowerDatas[t];
        Json cells = Json::array();
        for (const CSVReader::CSVFlourData& floor : tower.flourDatas)
            cells.push_back(floor.data);
        Json entry = Json::object();
        entry["towerName"] = tower.towerName;
        entry["cells"] = std::move(cells);
        text += (t > 0 ? ",\n " : "") + engine::Json::Dump(entry);
    }
    return text + "]";
}

} // namespace

int RunLevelGenerate(const std::string& designPath, uint32_t seed, std::ostream& out, std::ostream& err) {
    std::string error;
    CSVCreator creator;
    if (!content::LoadDesign(designPath, creator, error)) {
        err << error << "\n";
        return 2;
    }
    out << content::GenerateLevelText(creator, seed) << "\n";
    return 0;
}

int RunLevelRead(const std::string& csvPath, std::ostream& out, std::ostream& err) {
    std::string error;
    CSVReader reader;
    if (!reader.Read(csvPath, error)) {
        err << error << "\n";
        return 2;
    }
    out << TowersJson(reader) << "\n";
    return 0;
}

} // namespace app
