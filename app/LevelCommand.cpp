#include "app/LevelCommand.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/engine/Json.h"
#include "platform/engine/Random.h"
#include "towers/CSVReader.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;
using ItemType = CSVCreator::ItemType;

// Reads the whole stream, so a pipe such as /dev/stdin works as well as a file.
bool ReadFile(const std::string& path, std::string* text, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = path + ": cannot open the file: " + std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    if (file.bad()) {
        *error = path + ": cannot read the file";
        return false;
    }
    *text = buffer.str();
    return true;
}

struct Kind {
    const char* name;
    ItemType type;
    bool needsValue;
};

const Kind kKinds[] = {
    {"Start", ItemType::Start, true},     {"Null", ItemType::Null, false},
    {"Enemy", ItemType::Null, false},     {"End", ItemType::End, false},
    {"Add", ItemType::Add, true},         {"Multiple", ItemType::Multiple, true},
    {"Percent", ItemType::Percent, true},
};

class DesignReader {
  public:
    DesignReader(const std::string& fileName, std::string* error) : fileName_(fileName), error_(error) {}

    bool Read(const std::string& text, CSVCreator* creator) {
        Json root;
        std::string reason;
        if (!engine::Json::Parse(text, &root, &reason)) return Fail("not JSON: " + reason, "");
        if (!Object(root, "", {"towers"})) return false;
        auto towers = root.find("towers");
        if (towers == root.end()) return Fail("missing \"towers\"", "the top");
        if (!Array(*towers, "towers")) return false;
        if (towers->empty()) return Fail("a level needs at least one tower", "towers");

        std::vector<CSVCreator::CSV_TowerData> read;
        for (size_t t = 0; t < towers->size(); ++t) {
            CSVCreator::CSV_TowerData tower;
            if (!Tower((*towers)[t], "towers[" + std::to_string(t) + "]", t, tower)) return false;
            read.push_back(std::move(tower));
        }
        if (!HasFight(read.back()))
            return Fail("the last tower needs a Start or Enemy floor",
                        "towers[" + std::to_string(read.size() - 1) + "].floors");
        creator->towerDatas = std::move(read);
        return true;
    }

  private:
    bool Fail(const std::string& what, const std::string& at) {
        *error_ = fileName_ + ": " + what + (at.empty() ? "" : " (at " + at + ")");
        return false;
    }

    bool Object(const Json& value, const std::string& at, std::initializer_list<const char*> members) {
        if (!value.is_object())
            return Fail("expected an object, found " + engine::Json::TypeName(value),
                        at.empty() ? "the top" : at);
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (const char* member : members)
                known = known || it.key() == member;
            if (!known) return Fail("unknown member \"" + it.key() + "\"", at.empty() ? "the top" : at);
        }
        return true;
    }

    bool Array(const Json& value, const std::string& at) {
        if (value.is_array()) return true;
        return Fail("expected an array, found " + engine::Json::TypeName(value), at);
    }

    bool Tower(const Json& value, const std::string& at, size_t index, CSVCreator::CSV_TowerData& tower) {
        if (!Object(value, at, {"floors"})) return false;
        auto floors = value.find("floors");
        if (floors == value.end()) return Fail("missing \"floors\"", at);
        if (!Array(*floors, at + ".floors")) return false;
        // Every tower after the hero's hands its stray upgrades down, so it needs a floor to scan.
        if (index > 0 && floors->empty())
            return Fail("a tower after the first needs a floor", at + ".floors");
        for (size_t f = 0; f < floors->size(); ++f) {
            CSVCreator::CSV_FloorData floor;
            if (!Floor((*floors)[f], at + ".floors[" + std::to_string(f) + "]", floor)) return false;
            tower.floorDatas.push_back(floor);
        }
        return true;
    }

    bool Floor(const Json& value, const std::string& at, CSVCreator::CSV_FloorData& floor) {
        if (!Object(value, at, {"kind", "value"})) return false;
        auto kindMember = value.find("kind");
        if (kindMember == value.end()) return Fail("missing \"kind\"", at);
        if (!kindMember->is_string())
            return Fail("\"kind\" must be a string, found " + engine::Json::TypeName(*kindMember),
                        at + ".kind");
        const Kind* kind = nullptr;
        for (const Kind& candidate : kKinds)
            if (kindMember->get<std::string>() == candidate.name) kind = &candidate;
        if (!kind)
            return Fail("unknown kind \"" + kindMember->get<std::string>() +
                            "\" (use Start, Enemy, Null, End, Add, Multiple or Percent)",
                        at + ".kind");
        floor.upgradeType = kind->type;

        auto valueMember = value.find("value");
        if (valueMember == value.end()) {
            if (kind->needsValue)
                return Fail(std::string("a ") + kind->name + " floor needs a \"value\"", at);
            return true;
        }
        if (!valueMember->is_number())
            return Fail("\"value\" must be a number, found " + engine::Json::TypeName(*valueMember),
                        at + ".value");
        floor.value = engine::Json::FloatFromNumber(valueMember->get<double>());
        if (!std::isfinite(floor.value))
            return Fail("\"value\" " + valueMember->dump() + " is beyond the float range", at + ".value");
        return true;
    }

    static bool HasFight(const CSVCreator::CSV_TowerData& tower) {
        for (const CSVCreator::CSV_FloorData& floor : tower.floorDatas)
            if (floor.upgradeType == ItemType::Null || floor.upgradeType == ItemType::Start) return true;
        return false;
    }

    const std::string& fileName_;
    std::string* error_;
};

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

bool ReadDesign(const std::string& text, const std::string& fileName, CSVCreator* creator,
                std::string* error) {
    return DesignReader(fileName, error).Read(text, creator);
}

std::string GenerateLevelText(CSVCreator& creator, uint32_t seed) {
    engine::Random::InitState(seed);
    // The hero meets the floors tower by tower, so the running power flows through the whole level.
    std::vector<CSVCreator::CSV_FloorData> sequence;
    for (const CSVCreator::CSV_TowerData& tower : creator.towerDatas)
        sequence.insert(sequence.end(), tower.floorDatas.begin(), tower.floorDatas.end());
    CSVCreator::CalculateItems(sequence);
    size_t next = 0;
    for (CSVCreator::CSV_TowerData& tower : creator.towerDatas)
        for (CSVCreator::CSV_FloorData& floor : tower.floorDatas)
            floor = sequence[next++];

    creator.CalculateUpgrade();
    creator.ShuffleFloor();
    creator.WriteDataInformation();
    return creator.CSVDataString();
}

int RunLevelGenerate(const std::string& designPath, uint32_t seed, std::ostream& out, std::ostream& err) {
    std::string text, error;
    CSVCreator creator;
    if (!ReadFile(designPath, &text, &error) || !ReadDesign(text, designPath, &creator, &error)) {
        err << error << "\n";
        return 2;
    }
    out << GenerateLevelText(creator, seed) << "\n";
    return 0;
}

int RunLevelRead(const std::string& csvPath, std::ostream& out, std::ostream& err) {
    std::string error;
    CSVReader reader;
    if (!reader.Read(csvPath, &error)) {
        err << error << "\n";
        return 2;
    }
    out << TowersJson(reader) << "\n";
    return 0;
}

} // namespace app
