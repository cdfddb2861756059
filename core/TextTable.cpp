/*
 * Parses `key = text` tables, reports the rows it refuses, and looks up the current run's lines.
 * Use resets the run's state and fills its tables through ReadFile and Read. Line then searches
 * the locale's own table before the English one, and Numbered builds on Line. That state belongs
 * to the current world, so a lookup sees what Use loaded for the same world.
 */
#include "core/TextTable.h"

#include "core/Strings.h"
#include "core/TextFile.h"
#include "platform/engine/Untrusted.h"
#include "platform/engine/World.h"

namespace core {

namespace {

// A caption is one short line on a phone screen.
constexpr size_t kLongestText = 120;

struct RunTexts {
    Locale locale = Locale::None;
    TextTable english;
    TextTable own;
};

RunTexts& Run() {
    return engine::World::Current().Local<RunTexts>();
}

bool Known(std::string_view key) {
    for (const std::string& known : TextTable::Keys())
        if (known == key) return true;
    return false;
}

// Why a line is refused, or "" for a good one.
std::string Fault(std::string_view key, std::string_view text, const std::map<std::string, int>& rows) {
    if (key.empty()) return "no key before '='";
    if (!Known(key)) return "unknown key " + engine::Quoted(key) + DidYouMean(key, TextTable::Keys());
    // `rows` holds accepted lines only, so a key whose first line was refused may still be given
    // further down.
    if (auto earlier = rows.find(std::string(key)); earlier != rows.end())
        return "key " + engine::Quoted(key) + " given again (first on row " +
               std::to_string(earlier->second) + ")";
    if (text.empty()) return "key " + engine::Quoted(key) + " has no text";
    // The limit counts bytes, not characters: 41 characters of three bytes each make 123 and are
    // refused.
    if (text.size() > kLongestText)
        return "the text of " + engine::Quoted(key) + " is longer than " + std::to_string(kLongestText) +
               " bytes";
    return "";
}

std::string WithNumber(std::string line, long long number) {
    // The search resumes at the number just put in, whose digits cannot form a new {n}, so the
    // loop ends.
    for (size_t at = line.find("{n}"); at != std::string::npos; at = line.find("{n}", at))
        line.replace(at, 3, std::to_string(number));
    return line;
}

void ReadFile(const std::string& path, TextTable& table, std::vector<std::string>& problems) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) {
        problems.push_back(engine::Printable(path) + ": " + error);
        return;
    }
    table = TextTable::Read(text, engine::Printable(path), problems);
}

} // namespace

const std::vector<std::string>& TextTable::Keys() {
    // Fault refuses a key that is not listed here, so a new one must be added before a table may
    // hold it.
    static const std::vector<std::string> keys = {"level",          "claim",        "tutorial",
                                                  "caption.pickup", "caption.lock", "caption.key",
                                                  "caption.chest",  "caption.boss"};
    return keys;
}

TextTable TextTable::Read(std::string_view text, const std::string& fileName,
                          std::vector<std::string>& problems) {
    TextTable table;
    std::map<std::string, int> rows;
    int row = 0;
    for (const std::string& raw : Split(text, '\n')) {
        // Counted before blank and comment lines are skipped, so a reported row matches the line
        // in the file.
        ++row;
        // A view into `raw`, so what the table keeps is copied below. Trimming also drops the
        // carriage return of a CRLF file.
        std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' divides, so "level = a = b" gives the text "a = b".
        size_t equals = line.find('=');
        std::string fault = equals == std::string_view::npos
                                ? "no '=' between a key and its text"
                                : Fault(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), rows);
        if (!fault.empty()) {
            problems.push_back(fileName + ":" + std::to_string(row) + ": " + fault);
            continue;
        }
        std::string key(Trim(line.substr(0, equals)));
        rows[key] = row;
        table.lines_[key] = std::string(Trim(line.substr(equals + 1)));
    }
    return table;
}

const std::string* TextTable::Find(std::string_view key) const {
    auto found = lines_.find(key);
    return found == lines_.end() ? nullptr : &found->second;
}

void TextTable::Use(Locale locale, const std::string& folder, std::vector<std::string>& problems) {
    RunTexts& run = Run();
    // Without this reset, texts of an earlier call would remain when a file cannot be read.
    run = RunTexts{};
    run.locale = locale;
    ReadFile(folder + "/en.txt", run.english, problems);
    if (locale != Locale::None && locale != Locale::English)
        ReadFile(folder + "/" + std::string(LocaleName(locale)) + ".txt", run.own, problems);
}

Locale TextTable::RunLocale() {
    return Run().locale;
}

std::string TextTable::Line(std::string_view key) {
    const RunTexts& run = Run();
    if (const std::string* own = run.own.Find(key)) return *own;
    if (const std::string* english = run.english.Find(key)) return *english;
    return "";
}

std::string TextTable::Numbered(std::string_view key, long long number, const std::string& standing) {
    // Tested before the lookup because Use loads the English table even for Locale::None, and its
    // line would otherwise replace `standing`.
    if (RunLocale() == Locale::None) return standing;
    std::string line = Line(key);
    return line.empty() ? standing : WithNumber(std::move(line), number);
}

} // namespace core
