/*
 * Turns a designer's JSON into towers of floors, and those towers into the text of a level.
 * Reading goes from the root down to towers, floors and their members and ends at the first fault,
 * which leaves one line in the error string; the creator is assigned only once the whole design
 * has passed. Generating lays the floors out as one sequence, prices them, puts them back, then
 * has the creator move upgrades, shuffle and write. One seeded stream serves the pricing, the
 * shuffle and the writing, so their order is part of what a seed means.
 */
#include "content/levels/LevelDesign.h"

#include <cmath>
#include <vector>

#include "core/TextFile.h"
#include "platform/engine/Json.h"
#include "platform/engine/Random.h"
#include "platform/engine/Untrusted.h"

namespace content {
namespace {

using Json = nlohmann::ordered_json;
using ItemType = CSVCreator::ItemType;

// A floor's kind by the name a designer writes; "Enemy" reads better than the record's "Null".
bool KindFromName(const std::string& name, ItemType& type) {
    if (name == "Enemy") {
        type = ItemType::Null;
        return true;
    }
    return CSVCreator::ItemTypeFromName(name, type);
}

// The generator prices enemies and leaves end floors empty; every other kind carries its own value.
bool NeedsValue(ItemType type) {
    return type != ItemType::Null && type != ItemType::End;
}

// Lives for one text: it holds references to the file name and the error line, so both must
// outlast it. The steps report a fault by returning Fail's false, and a caller passes it straight
// up.
class DesignReader {
  public:
    DesignReader(const std::string& fileName, std::string& error) : fileName_(fileName), error_(error) {}

    bool Read(const std::string& text, CSVCreator& creator) {
        Json root;
        std::string reason;
        if (!engine::Json::Parse(text, &root, &reason)) return Fail("not JSON: " + reason, "");
        if (!Object(root, "", {"towers", "boss"})) return false;
        // A design that leaves "boss" out gets one, since Flag writes only when the member is
        // there.
        int boss = 1;
        if (!Flag(root, "boss", "", boss)) return false;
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
        // A lone tower with a Start floor gets past this test and is refused by Playable for want
        // of a second tower.
        if (!HasFight(read.back()))
            return Fail("the last tower needs a Start or Enemy floor",
                        "towers[" + std::to_string(read.size() - 1) + "].floors");
        if (!Playable(read)) return false;
        creator.towerDatas = std::move(read);
        creator.boss = boss != 0;
        return true;
    }

  private:
    // Returns false so that a caller can report and give up in one statement. For the file a.json
    // and the place towers[1] the line reads: a.json: missing "floors" (at towers[1]).
    bool Fail(const std::string& what, const std::string& at) {
        error_ = engine::Printable(fileName_) + ": " + what + (at.empty() ? "" : " (at " + at + ")");
        return false;
    }

    // Besides the type, this refuses members outside `members`, so a misspelt "lokc" is an error
    // instead of a lock silently left out. The ordered JSON type keeps file order, so the first
    // unknown member in the text is the one named.
    bool Object(const Json& value, const std::string& at, std::initializer_list<const char*> members) {
        if (!value.is_object())
            return Fail("expected an object, found " + engine::Json::TypeName(value),
                        at.empty() ? "the top" : at);
        for (auto it = value.begin(); it != value.end(); ++it) {
            bool known = false;
            for (const char* member : members)
                known = known || it.key() == member;
            if (!known)
                return Fail("unknown member \"" + engine::Printable(it.key()) + "\"",
                            at.empty() ? "the top" : at);
        }
        return true;
    }

    bool Array(const Json& value, const std::string& at) {
        if (value.is_array()) return true;
        return Fail("expected an array, found " + engine::Json::TypeName(value), at);
    }

    // An empty first tower gets through this step; Playable then refuses it for having no Start
    // floor.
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

    // The kind has to be settled first, because Extras and the tests on "value" depend on it.
    bool Floor(const Json& value, const std::string& at, CSVCreator::CSV_FloorData& floor) {
        if (!Object(value, at, {"kind", "value", "pair", "lock", "chest"})) return false;
        auto kindMember = value.find("kind");
        if (kindMember == value.end()) return Fail("missing \"kind\"", at);
        if (!kindMember->is_string())
            return Fail("\"kind\" must be a string, found " + engine::Json::TypeName(*kindMember),
                        at + ".kind");
        if (!KindFromName(kindMember->get<std::string>(), floor.upgradeType))
            return Fail("unknown kind \"" + engine::Printable(kindMember->get<std::string>()) +
                            "\" (use Start, Enemy, Null, End, Add, Multiple or Percent)",
                        at + ".kind");

        if (!Extras(value, at, floor)) return false;
        auto valueMember = value.find("value");
        if (valueMember == value.end()) {
            if (NeedsValue(floor.upgradeType))
                return Fail(std::string("a ") + CSVCreator::ItemTypeName(floor.upgradeType) +
                                " floor needs a \"value\"",
                            at);
            return true;
        }
        if (floor.upgradeType == ItemType::End) return Fail("an End floor takes no \"value\"", at + ".value");
        floor.priced = floor.upgradeType == ItemType::Null;
        if (!valueMember->is_number())
            return Fail("\"value\" must be a number, found " + engine::Json::TypeName(*valueMember),
                        at + ".value");
        // Tested after narrowing, since a number such as 1e39 fits a double but not a float.
        floor.value = engine::Json::FloatFromNumber(valueMember->get<double>());
        if (!std::isfinite(floor.value))
            return Fail("\"value\" " + valueMember->dump() + " is beyond the float range", at + ".value");
        return true;
    }

    // What a designer adds to a floor: an enemy's pair or single, a chest by it, a lock on an upgrade.
    bool Extras(const Json& value, const std::string& at, CSVCreator::CSV_FloorData& floor) {
        bool enemy = floor.upgradeType == ItemType::Null;
        bool upgrade = CSVCreator::UpgradeOf(floor.upgradeType) != UpgradeType::Null;
        // Asks whether the member is there, not whether it is true, so "pair": false on an upgrade
        // is refused too.
        if (!enemy && value.contains("pair")) return Fail("only an Enemy floor takes \"pair\"", at + ".pair");
        // Three states in one int: left out stays -1 and gives single -1, true is 1 and gives
        // single 0, false is 0 and gives single 1.
        int pair = -1;
        if (!Flag(value, "pair", at, pair)) return false;
        floor.single = pair < 0 ? -1 : 1 - pair;
        return Count(value, "lock", upgrade, "an upgrade floor", at, floor.lock) &&
               Count(value, "chest", enemy, "an Enemy floor", at, floor.chest);
    }

    // A member that is true (1) or false (0); `flag` stays as it is when the member is left out.
    bool Flag(const Json& object, const char* name, const std::string& at, int& flag) {
        auto member = object.find(name);
        if (member == object.end()) return true;
        std::string place = at.empty() ? name : at + "." + name;
        if (!member->is_boolean())
            return Fail(std::string("\"") + name + "\" must be true or false, found " +
                            engine::Json::TypeName(*member),
                        place);
        flag = member->get<bool>() ? 1 : 0;
        return true;
    }

    // Leaving the member out is fine on any floor and keeps `count` as it was; its mere presence
    // on the wrong kind is a fault, whatever its value.
    bool Count(const Json& value, const char* name, bool allowed, const char* who, const std::string& at,
               int& count) {
        auto member = value.find(name);
        if (member == value.end()) return true;
        std::string place = at + "." + name;
        if (!allowed) return Fail(std::string("only ") + who + " takes \"" + name + "\"", place);
        // The integer test comes first because reading a string or an object as a number would
        // throw. It also refuses 5.0, which is parsed as a float. An unsigned value past the
        // signed range, such as 18446744073709551615, turns into -1 and falls to the lower bound;
        // the upper bound keeps the final read within an int.
        if (!member->is_number_integer() || member->get<long long>() < 1 ||
            member->get<long long>() > 1000000)
            return Fail(std::string("\"") + name + "\" must be a whole number from 1 to 1000000, found " +
                            member->dump(),
                        place);
        count = member->get<int>();
        return true;
    }

    // What the game would refuse in any level text made from it: the hero's tower alone, or no hero.
    bool Playable(const std::vector<CSVCreator::CSV_TowerData>& towers) {
        if (towers.size() < 2)
            return Fail("a level needs at least two towers, the hero's and the finish tower", "towers");
        for (const CSVCreator::CSV_FloorData& floor : towers.front().floorDatas)
            if (floor.upgradeType == ItemType::Start) return true;
        return Fail("the first tower needs a Start floor, the hero's", "towers[0].floors");
    }

    static bool HasFight(const CSVCreator::CSV_TowerData& tower) {
        for (const CSVCreator::CSV_FloorData& floor : tower.floorDatas)
            if (floor.upgradeType == ItemType::Null || floor.upgradeType == ItemType::Start) return true;
        return false;
    }

    const std::string& fileName_;
    std::string& error_;
};

} // namespace

bool ReadDesign(const std::string& text, const std::string& fileName, CSVCreator& creator,
                std::string& error) {
    return DesignReader(fileName, error).Read(text, creator);
}

bool LoadDesign(const std::string& path, CSVCreator& creator, std::string& error) {
    std::string text;
    if (!core::ReadTextFile(path, text, error)) {
        error = engine::Printable(path) + ": " + error;
        return false;
    }
    return ReadDesign(text, path, creator, error);
}

// Works in place: the floors of `creator` come back changed, so a second call on the same object
// starts from that result. To make several levels of one design, give each call a fresh copy.
std::string GenerateLevelText(CSVCreator& creator, uint32_t seed) {
    // A stream of its own: making a level never moves the game's draws.
    engine::RandomStream random(seed);
    // The hero meets the floors tower by tower, so the running power flows through the whole level.
    std::vector<CSVCreator::CSV_FloorData> sequence;
    for (const CSVCreator::CSV_TowerData& tower : creator.towerDatas)
        sequence.insert(sequence.end(), tower.floorDatas.begin(), tower.floorDatas.end());
    // `sequence` is a copy, so the prices have to be written back below. This call gets the stream
    // before the shuffle does; swapping them could give a seed another level.
    CSVCreator::CalculateItems(sequence, random);
    // Relies on the pricing keeping the length and order of the sequence: with towers of 2 and 3
    // floors, entries 0 and 1 go back to the first and 2 to 4 to the second.
    size_t next = 0;
    for (CSVCreator::CSV_TowerData& tower : creator.towerDatas)
        for (CSVCreator::CSV_FloorData& floor : tower.floorDatas)
            floor = sequence[next++];

    // Comes after the write-back, which needs every tower to hold as many floors as when the
    // sequence was built.
    creator.CalculateUpgrade();
    creator.ShuffleFloor(random);
    creator.WriteDataInformation();
    return creator.CSVDataString(random);
}

} // namespace content
