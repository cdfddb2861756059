/*
 * Works in place on the tower and floor lists, then renders them as comma-separated text with one
 * column per tower. Pricing reads the entries in sequence, each enemy from the total before it, so
 * it belongs before the shuffle, which also needs the finished prices to find the strongest floor.
 * Shuffling and writing draw from the random stream as they go, so an added, dropped or reordered
 * draw changes the text a seed gives. Numbers pass through FloatText on their way out, apart from
 * pair parts, locks and chests, which are whole.
 */
#include "content/levels/CSVCreator.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/VesslyFunction.h"
#include "platform/engine/Random.h"

namespace {

using ItemType = CSVCreator::ItemType;
using CSV_FloorData = CSVCreator::CSV_FloorData;

constexpr float kIntEnd = 2147483648.0f; // 2^31, the first float past the int range

bool IsUpgrade(ItemType type) {
    return CSVCreator::UpgradeOf(type) != UpgradeType::Null;
}

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// An enemy 10 % to 20 % weaker than the hero. A hero past the int range is priced as the strongest
// hero a cell can hold, so the enemy stays in proportion instead of collapsing to nothing.
float EnemyBelow(float total, engine::RandomStream& random) {
    // NaN has to be caught before the clamp, which would let it through. For a hero of 100 the cut
    // is drawn from 10 up to but not including 20, as Range leaves out its upper end, so the enemy
    // gets 81 to 90.
    float hero = std::isnan(total) ? 0.0f : std::clamp(total, -kIntEnd, kIntEnd);
    int lo = CSVCreator::TruncToInt(hero / 100 * 10);
    int hi = CSVCreator::TruncToInt(hero / 100 * 20);
    int cut = random.Range(lo, hi);
    // Subtracted in 64 bits, so the result cannot overflow before it is clamped.
    return static_cast<float>(ClampToInt(int64_t{CSVCreator::TruncToInt(hero)} - cut));
}

// Writes an enemy of the given power as one enemy or as a pair whose parts never add up to more
// than that power. With 250 and an even split, each part is 125, rounded down to 100, so the pair
// holds 200.
std::string EnemyCell(float value, int single, engine::RandomStream& random) {
    static const char* const kSingles[] = {"Normal=", "Fat=", "Muscle="};
    // Drawn before `single` is looked at, so this draw is used up even where the entry already
    // fixes the answer.
    bool drawnSingle = random.value() < 0.8f;
    if (single == 1 || (single < 0 && drawnSingle))
        return kSingles[random.Range(0, 3)] + CSVCreator::FloatText(value);
    // A pair needs a power of 1 for each of its enemies: an enemy of 0 counts as beaten before any fight.
    int whole = CSVCreator::TruncToInt(value);
    if (whole < 2) return kSingles[0] + CSVCreator::FloatText(value);
    std::string first = random.value() < 0.5f ? "Normal=" : "Muscle=";
    float w = random.value();
    // The bounds leave at least 1 for the second enemy; they are valid because whole is 2 or more
    // here.
    int p = std::clamp(CSVCreator::RoundPairPart(CSVCreator::TruncToInt(w * value)), 1, whole - 1);
    int q = std::max(1, CSVCreator::RoundPairPart(CSVCreator::TruncToInt((1 - w) * value)));
    // Raising the first part to 1 can push the sum too high: for 10 with w at 0 the parts are 1
    // and 10, and the second is cut to 9.
    q = std::min(q, whole - p);
    return first + std::to_string(p) + "/Fat=" + std::to_string(q);
}

// Suffixes for a cell, lock first, as in "/Lock=2/Chest=1"; counts of zero or less add nothing.
std::string Extras(const CSV_FloorData& floor) {
    std::string text;
    if (floor.lock > 0) text += "/Lock=" + std::to_string(floor.lock);
    if (floor.chest > 0) text += "/Chest=" + std::to_string(floor.chest);
    return text;
}

// The text of one floor. An End entry gives an empty cell, and a Start entry is written without
// lock or chest.
std::string FloorCell(const CSV_FloorData& floor, engine::RandomStream& random) {
    switch (floor.upgradeType) {
    case ItemType::Null:
        return EnemyCell(floor.value, floor.single, random) + Extras(floor);
    case ItemType::Start:
        return "Player=" + CSVCreator::FloatText(floor.value);
    case ItemType::Add:
    case ItemType::Multiple:
    case ItemType::Percent:
        return std::string("Upgrade=") + UpgradeTypeSign(CSVCreator::UpgradeOf(floor.upgradeType)) + "=" +
               CSVCreator::FloatText(floor.value) + Extras(floor);
    case ItemType::End:
        break;
    }
    return "";
}

} // namespace

// A beaten enemy adds its own power to the hero, so 10 against a 9 gives 19. End entries leave the
// total as it was.
float CSVCreator::CalculateItemType(ItemType type, float value, float total) {
    switch (type) {
    case ItemType::Null:
    case ItemType::Start:
        return value + total;
    case ItemType::Add:
    case ItemType::Multiple:
    case ItemType::Percent:
        return ApplyUpgrade(UpgradeOf(type), value, total);
    case ItemType::End:
        break;
    }
    return total;
}

void CSVCreator::CalculateItems(std::span<CSV_FloorData> data, engine::RandomStream& random) {
    float total = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        total = CalculateItemType(data[i].upgradeType, data[i].value, total);
        data[i].totalValue = total;
        // Prices are set one entry ahead, from the total reached so far, so the next pass of the
        // loop already counts the new enemy. The first entry has nothing before it and keeps its
        // value.
        if (i + 1 == data.size())
            data[i].totalValue = data[i].value + total;
        else if (data[i + 1].upgradeType == ItemType::Null && !data[i + 1].priced)
            data[i + 1].value = EnemyBelow(total, random);
    }
}

// Takes back the generated prices so that pricing can run again; values the designer wrote, starts
// and upgrades stay.
void CSVCreator::ClearItems(std::span<CSV_FloorData> data) {
    for (CSV_FloorData& floor : data) {
        if (floor.upgradeType == ItemType::Null && !floor.priced) floor.value = 0;
        floor.totalValue = 0;
    }
}

// Towers are handled from left to right and upgrades go to the tower already done, so an upgrade
// moves back by one tower at most. For enemy, Add, enemy, Multiple, k is 2: the Add moves and the
// Multiple stays.
void CSVCreator::CalculateUpgrade() {
    for (size_t t = 1; t < towerDatas.size(); ++t) {
        std::vector<CSV_FloorData>& floors = towerDatas[t].floorDatas;
        // A tower without floors has nothing to hand down.
        if (floors.empty()) continue;
        size_t k = 0;
        // Searches down from the top for the last floor that is no upgrade. The index is unsigned,
        // so the empty check above is needed to keep size() - 1 from wrapping, and the loop stops
        // at 1 for the same reason.
        for (size_t j = floors.size() - 1; j >= 1; --j) {
            if (!IsUpgrade(floors[j].upgradeType)) {
                k = j;
                break;
            }
        }
        std::vector<CSV_FloorData> kept;
        for (size_t i = 0; i < floors.size(); ++i) {
            if (i <= k && IsUpgrade(floors[i].upgradeType))
                towerDatas[t - 1].floorDatas.push_back(floors[i]);
            else
                kept.push_back(floors[i]);
        }
        floors = std::move(kept);
    }
}

void CSVCreator::ShuffleFloor(engine::RandomStream& random) {
    for (size_t t = 0; t < towerDatas.size(); ++t) {
        std::vector<CSV_FloorData> fights, rest;
        for (const CSV_FloorData& floor : towerDatas[t].floorDatas) {
            bool fight = floor.upgradeType == ItemType::Null || floor.upgradeType == ItemType::Start;
            (fight ? fights : rest).push_back(floor);
        }
        Vessly::VesslyFunction::Shuffle(fights, random);
        Vessly::VesslyFunction::Shuffle(rest, random);
        // Stable, so the upgrades keep their shuffled order among themselves.
        if (emptyFloorsFirst)
            std::stable_partition(rest.begin(), rest.end(), [](const CSV_FloorData& floor) {
                return floor.upgradeType == ItemType::End;
            });
        // The finish tower ends on its strongest floor, which the text then writes as the boss.
        if (t + 1 == towerDatas.size() && !fights.empty()) {
            size_t best = 0;
            float bestValue = 0;
            for (size_t i = 0; i < fights.size(); ++i) {
                // Strictly greater, so the earliest of equal floors wins; if none is above 0, the
                // first is taken.
                if (fights[i].value > bestValue) {
                    best = i;
                    bestValue = fights[i].value;
                }
            }
            // Copied out first, because the erase shifts the later entries over its place.
            CSV_FloorData strongest = fights[best];
            fights.erase(fights.begin() + static_cast<std::ptrdiff_t>(best));
            fights.push_back(strongest);
        }
        fights.insert(fights.end(), rest.begin(), rest.end());
        towerDatas[t].floorDatas = std::move(fights);
    }
}

// The tallest tower sets the number of rows. Shorter towers leave empty cells but keep their
// commas, so the columns stay aligned.
std::string CSVCreator::CSVDataString(engine::RandomStream& random) {
    std::string text;
    size_t rows = 0;
    for (size_t c = 0; c < towerDatas.size(); ++c) {
        if (c > 0) text += ",";
        text += "Tower " + std::to_string(c);
        rows = std::max(rows, towerDatas[c].floorDatas.size());
    }
    text += "\n";
    for (size_t r = 0; r < rows; ++r) {
        // Cells are written across the towers row by row, so the random draws follow that order
        // too.
        for (size_t c = 0; c < towerDatas.size(); ++c) {
            if (c > 0) text += ",";
            const std::vector<CSV_FloorData>& floors = towerDatas[c].floorDatas;
            // Decided by position alone: the last tower's last floor becomes the boss, with no
            // lock or chest.
            if (boss && c + 1 == towerDatas.size() && r + 1 == floors.size())
                text += "Boss=" + FloatText(floors[r].value);
            else if (r < floors.size())
                text += FloorCell(floors[r], random);
        }
        if (r + 1 < rows) text += "\n";
    }
    return text;
}

void CSVCreator::WriteDataInformation() {
    for (size_t t = 0; t < towerDatas.size(); ++t) {
        // Counts from 1, while the header of the level text counts from 0.
        towerDatas[t].className = "Tower " + std::to_string(t + 1);
        for (CSV_FloorData& floor : towerDatas[t].floorDatas)
            floor.className = std::string(ItemTypeName(floor.upgradeType)) + " " + FloatText(floor.value) +
                              " Total: " + FloatText(floor.totalValue);
    }
}

std::string CSVCreator::FloatText(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Also catches negative zero, which would otherwise come out with a minus sign.
    if (value == 0) return "0";
    // Seven significant digits as d.dddddde±x, then laid out without the exponent.
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    // to_chars writes no terminating null, so the end comes from result.ptr.
    std::string scientific(buffer, result.ptr);
    size_t e = scientific.find('e');
    int exponent = std::stoi(scientific.substr(e + 1));
    bool negative = scientific[0] == '-';
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string text = negative ? "-" : "";
    // The exponent places the point: 0.05 has digits "5" and exponent -2, which puts one zero
    // after "0.". 1234.5 has digits "12345" and exponent 3, so four digits stand before the point.
    // Too few digits are filled up with zeros.
    if (exponent < 0) return text + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return text + digits + std::string(whole - digits.size(), '0');
    return text + digits.substr(0, whole) + "." + digits.substr(whole);
}

const char* CSVCreator::ItemTypeName(ItemType type) {
    switch (type) {
    case ItemType::Null:
        return "Null";
    case ItemType::Start:
        return "Start";
    case ItemType::End:
        return "End";
    case ItemType::Add:
    case ItemType::Multiple:
    case ItemType::Percent:
        return UpgradeTypeName(UpgradeOf(type));
    }
    return "Null";
}

// Compares against ItemTypeName, so both directions share one set of names. On an unknown name
// `type` is left untouched.
bool CSVCreator::ItemTypeFromName(std::string_view name, ItemType& type) {
    for (ItemType candidate : {ItemType::Null, ItemType::Start, ItemType::End, ItemType::Add,
                               ItemType::Multiple, ItemType::Percent}) {
        if (name == ItemTypeName(candidate)) {
            type = candidate;
            return true;
        }
    }
    return false;
}

UpgradeType CSVCreator::UpgradeOf(ItemType type) {
    switch (type) {
    case ItemType::Add:
        return UpgradeType::Add;
    case ItemType::Multiple:
        return UpgradeType::Multiple;
    case ItemType::Percent:
        return UpgradeType::Percent;
    case ItemType::Null:
    case ItemType::Start:
    case ItemType::End:
        break;
    }
    return UpgradeType::Null;
}

// Works on the decimal text: 1234 loses its last two characters read as a number, 34.
int CSVCreator::RoundPairPart(int part) {
    std::string text = std::to_string(part);
    if (text.size() < 3 || text.size() > 5) return part;
    return part - std::stoi(text.substr(text.size() - 2));
}

int CSVCreator::TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    // Checked before the cast, which is undefined for values out of range. The upper test includes
    // its bound because 2^31 is already too large, while -2^31 still fits.
    if (value >= kIntEnd) return INT_MAX;
    if (value < -kIntEnd) return INT_MIN;
    return static_cast<int>(value);
}
