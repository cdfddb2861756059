/*
 * Turns comma-separated level text into a LevelLayout, one column per tower and one line per floor
 * under a header of tower names. Parse splits the text into lines and cells, Cell cuts a cell into
 * its parts, Part stores each in the LevelCell, and Check then tests the rules that span cells.
 * The first failure ends the reading with a file:row:column message, and the caller's layout is
 * written only after every test has passed.
 */
#include "content/LevelFile.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace content {
namespace {

// Carriage returns count as space, so files with Windows line ends read the same. Text of nothing
// but space gives an empty string.
std::string Trim(const std::string& s) {
    const char* space = " \t\r\n\f\v";
    size_t b = s.find_first_not_of(space);
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(space);
    return s.substr(b, e - b + 1);
}

// Empty pieces are kept, so "a,,b" gives three parts and an empty string gives one. Cell positions
// therefore stay true to the file, and the result is never empty.
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

// Serves one parse. It keeps a reference to the caller's error string, which must outlive it. Rows
// and columns in messages count from 1, the header being row 1.
class Reader {
  public:
    Reader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

    // Returns false in every case, so a caller can report and give up in one statement.
    bool Fail(int row, int column, const std::string& what) {
        error_ = file_ + ":" + std::to_string(row) + ":" + std::to_string(column) + ": " + what;
        return false;
    }

    // The whole text must be the number: "12a" fails because reading stops before the end, and "
    // 5" because from_chars skips no space. The finite test is needed since from_chars accepts
    // "inf" and "nan".
    bool Number(const std::string& text, int row, int column, float& out) {
        const char* begin = text.data();
        const char* end = begin + text.size();
        auto [ptr, ec] = std::from_chars(begin, end, out);
        if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(out))
            return Fail(row, column, "'" + text + "' is not a number");
        return true;
    }

    // A fraction is dropped, so "7.9" gives 7. The upper bound is tested before the cast, because
    // converting a float outside int's range is undefined.
    bool Power(const std::string& text, int row, int column, int& out) {
        float value;
        if (!Number(text, row, column, value)) return false;
        if (value < 0) return Fail(row, column, "power " + text + " is negative");
        if (value >= 2147483648.0f)
            return Fail(row, column, "power " + text + " is beyond the largest power");
        out = static_cast<int>(value);
        return true;
    }

    // "3.0" passes and "2.5" does not. The limit of 1e9 keeps the cast within int.
    bool Count(const std::string& text, int row, int column, int minimum, int& out) {
        float value;
        if (!Number(text, row, column, value)) return false;
        if (value != std::floor(value) || value < minimum || value > 1e9f)
            return Fail(row, column,
                        "'" + text + "' is not a whole number of at least " + std::to_string(minimum));
        out = static_cast<int>(value);
        return true;
    }

    // One cell: empty, or parts joined by "/".
    bool Cell(const std::string& raw, int row, int column, LevelCell& cell) {
        std::string text = Trim(raw);
        if (text.empty()) return true;
        // "Normal=5/Fat=7/Chest=20" becomes two enemies and a chest of 20 coins. A trailing "/"
        // leaves an empty part, which fails for want of '='.
        for (const std::string& rawPart : Split(text, '/')) {
            std::string part = Trim(rawPart);
            size_t eq = part.find('=');
            if (eq == std::string::npos) return Fail(row, column, "'" + part + "' has no '='");
            // Only the first '=' divides the part, so "Upgrade=x=2" leaves "x=2" for Part to
            // divide again. The key keeps its '=' for the comparisons and messages there.
            std::string key = part.substr(0, eq + 1);
            std::string rest = part.substr(eq + 1);
            if (!Part(key, rest, row, column, cell)) return false;
        }
        return true;
    }

    // What may come next depends on what the cell already holds, so parts must arrive in file
    // order. A failure can leave the cell half filled; Parse then drops it with the rest of the
    // layout.
    bool Part(const std::string& key, const std::string& rest, int row, int column, LevelCell& cell) {
        using Kind = LevelCell::Kind;
        bool first = cell.kind == Kind::Empty;
        if (key == "Normal=" || key == "Fat=" || key == "Muscle=") {
            // An enemy may open the cell or join exactly one other. A third is refused, and so is
            // one that comes after the chest.
            if (!(first || (cell.kind == Kind::Enemies && cell.enemies.size() == 1 && !cell.hasChest)))
                return Fail(row, column, "'" + key + "' cannot follow the parts before it");
            EnemyPart enemy{key.substr(0, key.size() - 1), 0};
            if (!Power(rest, row, column, enemy.power)) return false;
            cell.kind = Kind::Enemies;
            cell.enemies.push_back(enemy);
            return true;
        }
        if (key == "Boss=" || key == "Player=") {
            if (!first) return Fail(row, column, "'" + key + "' must be alone in its cell");
            cell.kind = key == "Boss=" ? Kind::Boss : Kind::Player;
            if (!Power(rest, row, column, cell.power)) return false;
            // The boss is listed among the enemies as well, with the same power as the cell; the
            // player is not.
            if (cell.kind == Kind::Boss) cell.enemies.push_back({"Boss", cell.power});
            return true;
        }
        if (key == "Upgrade=") {
            if (!first) return Fail(row, column, "'Upgrade=' must come first in its cell");
            size_t eq = rest.find('=');
            // Without a second '=' the operator is empty and ends in the unknown upgrade branch,
            // so `eq` is a real position by the time the value is cut out.
            std::string op = eq == std::string::npos ? "" : rest.substr(0, eq);
            if (op == "+")
                cell.upgrade = UpgradeKind::Add;
            else if (op == "x")
                cell.upgrade = UpgradeKind::Multiple;
            else if (op == "%")
                cell.upgrade = UpgradeKind::Percent;
            else
                return Fail(row, column, "unknown upgrade 'Upgrade=" + rest + "' (use +=, x= or %=)");
            cell.kind = Kind::Upgrade;
            // Read as a plain number, so a fraction such as "x=1.5" is kept.
            return Number(rest.substr(eq + 1), row, column, cell.value);
        }
        if (key == "Lock=") {
            // The kind stays Upgrade after a lock, so hasLock is what refuses a second one.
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
        return Fail(row, column, "unknown key '" + key + "'");
    }

    // Works on a local layout and moves it into `out` at the very end.
    bool Parse(const std::string& text, LevelLayout& out) {
        std::vector<std::string> lines;
        for (const std::string& line : Split(text, '\n'))
            lines.push_back(Trim(line));
        // Editors end files with a line feed, some with blank lines after it.
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        if (lines.empty()) return Fail(1, 1, "the level file is empty");

        std::vector<std::string> header = Split(lines[0], ',');
        if (header.size() < 2)
            return Fail(
                1, 1, "a level needs at least two towers, the header names " + std::to_string(header.size()));
        LevelLayout layout;
        for (const std::string& name : header)
            layout.columns.push_back({Trim(name), {}});

        for (size_t r = 1; r < lines.size(); ++r) {
            int row = static_cast<int>(r) + 1;
            std::vector<std::string> cells = Split(lines[r], ',');
            // The column reported is the first one missing: two cells under a header of three give
            // column 3. A blank line between floors fails here too, as it splits into a single
            // cell.
            if (cells.size() < header.size())
                return Fail(row, static_cast<int>(cells.size()) + 1,
                            "the line has " + std::to_string(cells.size()) + " cells, the header has " +
                                std::to_string(header.size()));
            for (size_t c = 0; c < header.size(); ++c) {
                LevelCell cell;
                if (!Cell(cells[c], row, static_cast<int>(c) + 1, cell)) return false;
                layout.columns[c].floors.push_back(cell);
            }
        }
        // Lets towers differ in height: empty cells above a tower's last floor go, while those
        // between floors stay and keep index and row in step. This has to precede Check, which
        // takes the last floor left as the top.
        for (auto& column : layout.columns)
            while (!column.floors.empty() && column.floors.back().kind == LevelCell::Kind::Empty)
                column.floors.pop_back();
        if (!Check(layout)) return false;
        out = std::move(layout);
        return true;
    }

    // Needs at least two columns, which Parse has made sure of, and columns already cleared of
    // empty cells at the top.
    bool Check(const LevelLayout& layout) {
        using Kind = LevelCell::Kind;
        int players = 0;
        size_t last = layout.columns.size() - 1;
        for (size_t c = 0; c < layout.columns.size(); ++c) {
            const auto& floors = layout.columns[c].floors;
            int column = static_cast<int>(c) + 1;
            if (floors.empty())
                return Fail(2, column, "tower '" + layout.columns[c].name + "' has no floors");
            bool upgradesBegan = false;
            for (size_t f = 0; f < floors.size(); ++f) {
                const LevelCell& cell = floors[f];
                int row = static_cast<int>(f) + 2;
                if (cell.kind == Kind::Player) {
                    if (c != 0) return Fail(row, column, "'Player=' outside the first column");
                    if (++players > 1) return Fail(row, column, "more than one 'Player=' cell");
                }
                if (cell.kind == Kind::Boss && !(c == last && f + 1 == floors.size()))
                    return Fail(row, column, "'Boss=' elsewhere than the top of the last column");
                if (c == 0 && (cell.kind == Kind::Enemies || cell.kind == Kind::Boss))
                    return Fail(row, column, "an enemy in the hero's tower");
                // Once an upgrade is seen, later floors of that tower may not hold ordinary
                // enemies. A boss is a kind of its own, so it may still stand above upgrades.
                if (c > 0 && cell.kind == Kind::Upgrade) upgradesBegan = true;
                if (c > 0 && upgradesBegan && cell.kind == Kind::Enemies)
                    return Fail(row, column, "an enemy floor above the tower's upgrade floors");
            }
        }
        if (players == 0) return Fail(2, 1, "no 'Player=' cell in the first column");
        return true;
    }

  private:
    std::string file_;
    std::string& error_;
};

} // namespace

bool ParseLevelText(const std::string& text, const std::string& fileName, LevelLayout& out,
                    std::string& error) {
    return Reader(fileName, error).Parse(text, out);
}

// The file is read whole and in binary, leaving line ends to Trim. If it cannot be opened, `out`
// is untouched and the message still has the row and column form of the others.
bool LoadLevelFile(const std::string& path, LevelLayout& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ":1:1: cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelText(text.str(), path, out, error);
}

} // namespace content
