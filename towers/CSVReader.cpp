/*
 * Turns comma-separated text into one record per header column: the header cell becomes the
 * tower's name and the filled cells below it become its entries. Read loads a file and hands its
 * text to ReadText, which checks every line against the header before it builds anything. The
 * result is cleared at the start and replaced only at the end, so a failed read leaves it empty.
 * There is no quoting: a comma always ends a cell.
 */
#include "towers/CSVReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// The carriage return belongs here because files are read in binary: trimming is what drops the
// "\r" of a Windows line end.
constexpr const char* kWhiteSpace = " \t\r\n\v\f";

// The [begin, end) span of `line` left after trimming white space from both ends.
std::pair<size_t, size_t> TrimmedSpan(const std::string& line) {
    size_t begin = line.find_first_not_of(kWhiteSpace);
    // A blank line gives an empty span at its end, which is still a valid start for substr.
    if (begin == std::string::npos) return {line.size(), line.size()};
    size_t end = line.find_last_not_of(kWhiteSpace) + 1;
    return {begin, end};
}

std::string Trim(const std::string& line) {
    auto [begin, end] = TrimmedSpan(line);
    return line.substr(begin, end - begin);
}

// Returns at least one cell, since even an empty text gives one empty cell. "a,,b" gives "a", ""
// and "b", and a trailing comma adds an empty last cell. White space around inner commas stays in
// the cells.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            cells.push_back(text.substr(start));
            return cells;
        }
        cells.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// Starts with one empty line, so the result is never empty and ReadText may call front() on it.
// "a\n" gives "a" and "".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines = {""};
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

// Returns false whatever happens, so a caller can report and leave in one statement. Row and
// column count from 1, and a null `error` drops the message.
bool Fail(std::string* error, const std::string& file, size_t row, size_t column, const std::string& what) {
    if (error) *error = file + ":" + std::to_string(row) + ":" + std::to_string(column) + ": " + what;
    return false;
}

} // namespace

void CSVReader::CSVTowerData::SetFlourData(const std::vector<std::string>& columns) {
    flourDatas.clear();
    // Empty cells are passed over and later ones move up: "5", "", "7" gives two entries. That is
    // how a tower can be shorter than its neighbours.
    for (const std::string& cell : columns)
        if (!cell.empty()) flourDatas.push_back({cell});
}

std::vector<std::string> CSVReader::GetHeader(const std::string& line) {
    return Split(Trim(line));
}

// Row 0 is the header and is skipped. An index outside a line gives an empty cell, so there is one
// cell for each line below the header.
std::vector<std::string> CSVReader::GetColumn(const std::vector<std::string>& lines, int index) {
    std::vector<std::string> cells;
    for (size_t row = 1; row < lines.size(); ++row) {
        std::vector<std::string> line = Split(Trim(lines[row]));
        cells.push_back(index >= 0 && index < static_cast<int>(line.size()) ? line[index] : std::string());
    }
    return cells;
}

bool CSVReader::Read(const std::string& path, std::string* error) {
    cSVTowerDatas.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(error, path, 1, 1, std::string("cannot open the file: ") + std::strerror(errno));
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return Fail(error, path, 1, 1, "cannot read the file");
    return ReadText(text.str(), path, error);
}

bool CSVReader::ReadText(const std::string& text, const std::string& fileNameForErrors, std::string* error) {
    // Cleared here as well as in Read, because ReadText can be called by itself and must not leave
    // old towers behind a failure.
    cSVTowerDatas.clear();
    std::vector<std::string> lines = SplitLines(text);
    // A final line feed or blank lines at the end carry no floors.
    while (lines.size() > 1 && Trim(lines.back()).empty())
        lines.pop_back();
    if (Trim(lines.front()).empty()) return Fail(error, fileNameForErrors, 1, 1, "no header line");

    std::vector<std::string> header = GetHeader(lines.front());
    for (size_t row = 1; row < lines.size(); ++row) {
        // Cells are counted on the trimmed line, but the column reported is a place in the
        // untrimmed one, just after its last visible character. "3,4" under a header of three
        // cells fails at column 4.
        auto [begin, end] = TrimmedSpan(lines[row]);
        size_t cells = Split(lines[row].substr(begin, end - begin)).size();
        // Only too few cells are refused; cells beyond the header's are never read by the loop
        // below.
        if (cells < header.size())
            return Fail(error, fileNameForErrors, row + 1, end + 1,
                        "the line has " + std::to_string(cells) + " cells, the header has " +
                            std::to_string(header.size()));
    }

    std::vector<CSVTowerData> read;
    for (size_t k = 0; k < header.size(); ++k) {
        CSVTowerData tower;
        tower.towerName = header[k];
        tower.SetFlourData(GetColumn(lines, static_cast<int>(k)));
        read.push_back(std::move(tower));
    }
    cSVTowerDatas = std::move(read);
    return true;
}
