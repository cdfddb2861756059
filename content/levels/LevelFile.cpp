/*
 * Turns the cells of a level table into a layout of floors and refuses a level that breaks the
 * rules of play. Cells are read part by part first, then empty ones are cut from the tops of the
 * towers, and then the level is checked as a whole. Without a list for all faults the work ends at
 * the first one; with a list it reads on past bad cells and sorts what it found. Either way the
 * caller's layout is written only when nothing failed.
 */
#include "content/levels/LevelFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Strings.h"
#include "platform/engine/Untrusted.h"

namespace content {
namespace {

// Understands each cell, then checks the level as a whole.
class Checker {
  public:
    // A null `all` means stop at the first fault. The flags and the found faults are never reset,
    // so one Checker serves one table.
    Checker(std::string file, std::string& error, std::vector<std::string>* all)
        : file_(std::move(file)), error_(error), all_(all) {}

    // The first fault is the one play reports; a check may want every one.
    bool Fail(int row, int column, const std::string& what) {
        // `error_` keeps the first fault met, which need not head the sorted list: the cells are
        // read before the level's rules are looked at.
        std::string line = LevelError(file_, row, column, what);
        if (!failed_) error_ = line;
        failed_ = true;
        if (all_) found_.push_back({row, column, std::move(line)});
        return false;
    }

    // True when the check ends at this fault.
    bool Stop(int row, int column, const std::string& what) {
        // Unlike Fail, this gives false when every fault is wanted, so a caller writing `if (wrong
        // && Stop(...)) return false;` carries on with the next rule.
        Fail(row, column, what);
        return !all_;
    }

    template <class Real> bool Number(const std::string& text, int row, int column, Real& out) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        auto [ptr, ec] = std::from_chars(begin, end, out);
        // `from_chars` skips no spaces and takes no leading plus, so " 5" and "+5" fail; the end
        // test refuses "12abc", and the last one "inf" and "nan". A failed parse leaves `out`
        // unwritten, and the order of the tests keeps it from being read then.
        if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(out))
            return Fail(row, column, engine::Quoted(text) + " is not a number");
        return true;
    }

    // Read as a double, which holds every power exactly: a float would turn 16777217 into 16777216 and
    // refuse 2147483647, the largest.
    bool Power(const std::string& text, int row, int column, int& out) {
        double value;
        if (!Number(text, row, column, value)) return false;
        if (value < 0) return Fail(row, column, "power " + text + " is negative");
        // The bound is 2 to the power 31, so 2147483647.5 still passes and the cast cuts it to
        // 2147483647; 12.7 becomes 12 likewise.
        if (value >= 2147483648.0) return Fail(row, column, "power " + text + " is beyond the largest power");
        out = static_cast<int>(value);
        return true;
    }

    bool Count(const std::string& text, int row, int column, int minimum, int& out) {
        float value;
        if (!Number(text, row, column, value)) return false;
        // Whole by value, not by spelling: "3.0" and "1e3" pass and "2.5" does not. The 1e9
        // ceiling keeps the cast below within an int.
        if (value != std::floor(value) || value < minimum || value > 1e9f)
            return Fail(row, column,
                        engine::Quoted(text) + " is not a whole number of at least " +
                            std::to_string(minimum));
        out = static_cast<int>(value);
        return true;
    }

    // One cell: empty, or parts joined by "/".
    bool Cell(const std::string& raw, int row, int column, LevelCell& cell) {
        std::string_view text = core::Trim(raw);
        if (text.empty()) return true;
        for (const std::string& rawPart : core::Split(text, '/')) {
            std::string part(core::Trim(rawPart));
            // Splits at the first '=' and keeps it in the key, so "Upgrade=+=5" becomes "Upgrade="
            // and "+=5".
            size_t eq = part.find('=');
            if (eq == std::string::npos) return Fail(row, column, engine::Quoted(part) + " has no '='");
            std::string key = part.substr(0, eq + 1);
            std::string rest = part.substr(eq + 1);
            if (!Part(key, rest, row, column, cell)) return false;
        }
        return true;
    }

    // The cell itself remembers what came before: its kind, enemy count and chest decide which
    // part may follow. "Normal=5/Fat=7/Chest=3" is taken, while a third enemy, or one after the
    // chest, is refused.
    bool Part(const std::string& key, const std::string& rest, int row, int column, LevelCell& cell) {
        using Kind = LevelCell::Kind;
        bool first = cell.kind == Kind::Empty;
        if (key == "Normal=" || key == "Fat=" || key == "Muscle=") {
            if (!(first || (cell.kind == Kind::Enemies && cell.enemies.size() == 1 && !cell.hasChest)))
                return Fail(row, column, engine::Quoted(key) + " cannot follow the parts before it");
            EnemyPart enemy{key.substr(0, key.size() - 1), 0};
            if (!Power(rest, row, column, enemy.power)) return false;
            cell.kind = Kind::Enemies;
            cell.enemies.push_back(enemy);
            return true;
        }
        if (key == "Boss=" || key == "Player=") {
            if (!first) return Fail(row, column, engine::Quoted(key) + " must be alone in its cell");
            cell.kind = key == "Boss=" ? Kind::Boss : Kind::Player;
            if (!Power(rest, row, column, cell.power)) return false;
            // The boss also goes in as an enemy part, so summing `enemies` gives a boss floor its
            // power as it does an enemy floor.
            if (cell.kind == Kind::Boss) cell.enemies.push_back({"Boss", cell.power});
            return true;
        }
        if (key == "Upgrade=") {
            if (!first) return Fail(row, column, "'Upgrade=' must come first in its cell");
            // The sign runs to the next '=': "x=2" gives "x" and 2, and "+=-5" gives "+" and -5,
            // as a negative value is allowed.
            size_t eq = rest.find('=');
            if (eq == std::string::npos || !UpgradeTypeFromSign(rest.substr(0, eq), cell.upgrade))
                return Fail(row, column, "unknown upgrade 'Upgrade=" + rest + "' (use +=, x= or %=)");
            cell.kind = Kind::Upgrade;
            return Number(rest.substr(eq + 1), row, column, cell.value);
        }
        if (key == "Lock=") {
            if (cell.kind != Kind::Upgrade || cell.hasLock)
                return Fail(row, column, "'Lock=' must follow an upgrade part");
            cell.hasLock = true;
            return Count(rest, row, column, 1, cell.lockStep);
        }
        if (key == "Chest=") {
            if (!(cell.kind == Kind::Enemies || cell.kind == Kind::Boss) || cell.hasChest)
                return Fail(row, column, "'Chest=' must follow an enemy part");
            cell.hasChest = true;
            return Count(rest, row, column, 0, cell.chestCoin);
        }
        return Fail(row, column, "unknown key " + engine::Quoted(key) + "");
    }

    bool Parse(const LevelTable& table, LevelLayout& out) {
        if (table.columns.size() < 2)
            return Fail(1, 1,
                        "a level needs at least two towers, the header names " +
                            std::to_string(table.columns.size()));
        LevelLayout layout;
        for (const LevelTable::Column& column : table.columns)
            layout.columns.push_back({std::string(core::Trim(column.name)), {}});
        // Line by line, so the first fault in reading order is the one reported.
        size_t rows = table.columns.front().cells.size();
        for (size_t r = 0; r < rows; ++r) {
            for (size_t c = 0; c < table.columns.size(); ++c) {
                LevelCell cell;
                // Places in messages count from 1 and row 1 is the header, so cell 0 of a column
                // is row 2.
                if (!Cell(table.columns[c].cells[r], static_cast<int>(r) + 2, static_cast<int>(c) + 1,
                          cell)) {
                    if (!all_) return false;
                    cell = LevelCell{}; // read on as if empty, so later faults are found too
                    badCells_ = true;
                }
                layout.columns[c].floors.push_back(cell);
            }
        }
        // Only the empty end is cut: enemy, empty, enemy, empty keeps three floors, the gap among
        // them, so floor f stays on row f + 2.
        for (auto& column : layout.columns)
            while (!column.floors.empty() && column.floors.back().kind == LevelCell::Kind::Empty)
                column.floors.pop_back();
        bool checked = Check(layout);
        // Reported in reading order, line by line, as a designer goes through the file.
        std::stable_sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        for (Found& fault : found_)
            all_->push_back(std::move(fault.line));
        // When all faults are wanted Check may return true after reporting some, so `failed_` has
        // the last word.
        if (!checked || failed_) return false;
        out = std::move(layout);
        return true;
    }

    bool Check(const LevelLayout& layout) {
        using Kind = LevelCell::Kind;
        int players = 0;
        size_t last = layout.columns.size() - 1;
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            const auto& floors = layout.columns[c].floors;
            int column = static_cast<int>(c) + 1;
            // After an unreadable cell the rules about what a tower lacks are skipped, since that
            // cell may have held it; rules about what stands in the wrong place still run.
            if (floors.empty() && !badCells_) {
                if (Stop(2, column, "tower " + engine::Quoted(layout.columns[c].name) + " has no floors"))
                    return false;
                continue;
            }
            if (c > 0 && !badCells_ && !TakenOverBy(layout.columns[c], c == last, column)) return false;
            bool upgradesBegan = false;
            for (size_t f = 0; f < floors.size(); ++f) {
                const LevelCell& cell = floors[f];
                int row = static_cast<int>(f) + 2;
                if (cell.kind == Kind::Player) {
                    if (c != 0 && Stop(row, column, "'Player=' outside the first column")) return false;
                    // Only cells in the first column are counted, so a misplaced hero gets its own
                    // fault and the missing one is still reported when all are wanted.
                    if (c == 0 && ++players > 1 && Stop(row, column, "more than one 'Player=' cell"))
                        return false;
                }
                // A boss in the first column breaks this rule and the next, so a full check lists
                // it twice.
                if (cell.kind == Kind::Boss && !(c == last && f + 1 == floors.size()) &&
                    Stop(row, column, "'Boss=' elsewhere than the top of the last column"))
                    return false;
                if (c == 0 && (cell.kind == Kind::Enemies || cell.kind == Kind::Boss) &&
                    Stop(row, column, "an enemy in the hero's tower"))
                    return false;
                if (c > 0 && cell.kind == Kind::Upgrade) upgradesBegan = true;
                // Tests for Enemies alone, so a boss may stand above upgrades. Normal=5,
                // Upgrade=+=3, Fat=2 from the first floor on fails at row 4.
                if (c > 0 && upgradesBegan && cell.kind == Kind::Enemies &&
                    Stop(row, column, "an enemy floor above the tower's upgrade floors"))
                    return false;
            }
        }
        // A cell that could not be read may have been the hero's.
        if (players == 0 && !badCells_) return Fail(2, 1, "no 'Player=' cell in the first column");
        return true;
    }

    // An enemy tower is taken over by a win on one of its floors: one of upgrade cells alone builds no floor,
    // and a middle one without an enemy can never be won on, so the towers after it would never open.
    bool TakenOverBy(const LevelColumn& tower, bool finish, int column) {
        using Kind = LevelCell::Kind;
        auto is = [&tower](auto kind) {
            return std::any_of(tower.floors.begin(), tower.floors.end(),
                               [kind](const LevelCell& cell) { return kind(cell.kind); });
        };
        std::string name = "tower " + engine::Quoted(tower.name);
        // The caller has already dealt with a tower without floors, for which this would hold as
        // well. `!Stop` is true when every fault is wanted, so the check goes on.
        if (!is([](Kind k) { return k != Kind::Upgrade; }))
            return !Stop(2, column, name + " has only upgrade cells, no floor to take it over by");
        if (!finish && !is([](Kind k) { return k == Kind::Enemies || k == Kind::Boss; }))
            return !Stop(2, column, name + " has no enemy, so it can never be taken over");
        return true;
    }

  private:
    std::string file_;
    std::string& error_;
    struct Found {
        int row, column;
        std::string line;
    };
    std::vector<std::string>* all_;
    std::vector<Found> found_;
    bool failed_ = false;
    bool badCells_ = false;
};

} // namespace

bool CheckLevelTable(const LevelTable& table, const std::string& fileName, LevelLayout& out,
                     std::string& error, std::vector<std::string>* allErrors) {
    return Checker(fileName, error, allErrors).Parse(table, out);
}

bool ParseLevelText(const std::string& text, const std::string& fileName, LevelLayout& out,
                    std::string& error) {
    LevelTable table;
    return ReadLevelTable(text, fileName, table, error) && CheckLevelTable(table, fileName, out, error);
}

bool LoadLevelFile(const std::string& path, LevelLayout& out, std::string& error,
                   std::vector<std::string>* allErrors) {
    LevelTable table;
    // A file that cannot be made into a table is told in `error` alone; `allErrors` gets only what
    // the checker finds.
    return LoadLevelTable(path, table, error) && CheckLevelTable(table, path, out, error, allErrors);
}

// The layout is thrown away: it is built only to prove the text, which replaces the caller's when
// it passes.
bool CheckLevelFile(const std::string& path, std::string& text, std::string& error) {
    std::string read;
    LevelLayout checked;
    if (!ReadLevelText(path, read, error) || !ParseLevelText(read, path, checked, error)) return false;
    text = std::move(read);
    return true;
}

} // namespace content
