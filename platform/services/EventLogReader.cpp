/*
 * Finds the files of an event log, reads their lines back and keeps the count of dropped events
 * beside them. EventLogFiles puts the rotated files in order with the live one last, and
 * LastEventSeq walks that list backwards to the newest record. The forward stream reader and the
 * backward tail scan both judge a line with ParseRecord. Nothing is held between calls; the state
 * is on disk.
 */
#include "platform/services/EventLogReader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <istream>
#include <utility>

#include "platform/engine/Json.h"
#include "platform/engine/Untrusted.h"

namespace services {
namespace {

namespace fs = std::filesystem;

// The number N of a rotated file named LIVE.N, or 0.
int64_t RotationNumber(const std::string& name, const std::string& liveName) {
    // At least one character must follow the dot. With the live name events.log, events.log.12
    // goes on to the number check, while events.log. and events.logs give 0.
    if (name.size() <= liveName.size() + 1 || name.compare(0, liveName.size(), liveName) != 0 ||
        name[liveName.size()] != '.')
        return 0;
    const char* first = name.data() + liveName.size() + 1;
    const char* last = name.data() + name.size();
    int64_t number = 0;
    auto [end, status] = std::from_chars(first, last, number);
    // The end check turns away names with text after the number, such as 12.tmp, and status
    // catches a number too big for int64_t.
    bool ours = status == std::errc() && end == last && number > 0 && number <= kMaxEventLogRotation;
    return ours ? number : 0;
}

// No event the game records has more parameters than this; a line of more is no record of ours.
constexpr size_t kMaxRecordMembers = 1024;

bool ParseRecord(const std::string& line, nlohmann::ordered_json* record) {
    std::string ignored;
    return engine::Json::Parse(line, record, &ignored, kMaxRecordMembers) && IsEventRecord(*record);
}

} // namespace

std::vector<std::string> EventLogFiles(const std::string& livePath) {
    fs::path live(livePath);
    fs::path folder = live.parent_path().empty() ? fs::path(".") : live.parent_path();
    std::string liveName = live.filename().string();
    std::vector<std::pair<int64_t, std::string>> rotated;
    std::error_code status;
    for (const auto& entry : fs::directory_iterator(folder, status)) {
        int64_t number = RotationNumber(entry.path().filename().string(), liveName);
        if (number > 0) rotated.emplace_back(number, (live.parent_path() / entry.path().filename()).string());
    }
    // Pairs compare by number first, so .10 comes after .9, where sorting by name would put it
    // before.
    std::sort(rotated.begin(), rotated.end());
    std::vector<std::string> files;
    for (auto& [number, path] : rotated)
        files.push_back(std::move(path));
    // The live file is returned as the very string passed in; EventLog depends on this when it
    // compares entries with path_ or erases it from the list.
    if (fs::exists(live, status)) files.push_back(livePath);
    return files;
}

std::string DroppedEventsPath(const std::string& livePath) {
    return livePath + ".dropped";
}

int64_t DroppedEvents(const std::string& livePath) {
    std::string text, ignored;
    if (!engine::ReadRegularFileAtMost(DroppedEventsPath(livePath), 32, text, ignored)) return 0;
    int64_t count = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), count);
    // The number must fill the text or be followed by a newline: 120 counts, while 120x and -5
    // give 0, the same answer as for a file that cannot be read.
    bool whole = status == std::errc() && (end == text.data() + text.size() || *end == '\n') && count >= 0;
    return whole ? count : 0;
}

bool RecordDroppedThrough(const std::string& livePath, int64_t seq) {
    // A smaller seq does not lower a stored count: with 500 stored and seq 300, 500 is written
    // again.
    int64_t total = std::max(DroppedEvents(livePath), seq);
    std::string path = DroppedEventsPath(livePath), temporary = path + ".tmp";
    {
        // Written beside the real file and renamed over it, so a failed write leaves the old count
        // in place. The inner scope closes the stream before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << total << '\n';
        if (!file.flush()) return false;
    }
    std::error_code status;
    fs::rename(temporary, path, status);
    return !status;
}

// The utc member is not asked for, so a line without it still passes. seq must be an integer
// because LastSeqInFile reads it as int64_t.
bool IsEventRecord(const nlohmann::ordered_json& line) {
    if (!line.is_object()) return false;
    auto has = [&](const char* key, auto test) {
        auto found = line.find(key);
        return found != line.end() && test(*found);
    };
    return has("seq", [](const auto& v) { return v.is_number_integer(); }) &&
           has("time", [](const auto& v) { return v.is_number(); }) &&
           has("service", [](const auto& v) { return v.is_string(); }) &&
           has("name", [](const auto& v) { return v.is_string(); }) &&
           has("params", [](const auto& v) { return v.is_object(); });
}

bool ReadEventLogFile(const std::string& path, EventLogLines* into, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    // Adds to what `into` already holds, so several files can be read into one result in the order
    // of the calls.
    into->tornLines += ReadEventLogStream(
        file, [&](const nlohmann::ordered_json& record) { into->records.push_back(record); });
    return true;
}

int ReadEventLogStream(std::istream& in, const std::function<void(const nlohmann::ordered_json&)>& each) {
    int torn = 0;
    std::string line;
    bool tooLong = false;
    auto endLine = [&] {
        nlohmann::ordered_json record;
        if (tooLong || (!line.empty() && !ParseRecord(line, &record)))
            ++torn;
        else if (!line.empty())
            each(record);
        line.clear();
        tooLong = false;
    };
    std::vector<char> chunk(64 << 10);
    // The last read usually comes up short and fails the stream, yet its gcount bytes still have
    // to be handled.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        const char* at = chunk.data();
        const char* end = at + in.gcount();
        while (at < end) {
            const char* newline = std::find(at, end, '\n');
            // room is what the line may still grow by. A piece that exceeds it sets tooLong, and
            // the rest up to the newline is dropped, so memory stays bounded and the line counts
            // as one torn line.
            size_t room = kMaxEventLineBytes - std::min(kMaxEventLineBytes, line.size());
            size_t length = static_cast<size_t>(newline - at);
            if (length > room) tooLong = true;
            if (!tooLong) line.append(at, length);
            at = newline;
            // Without a newline in the chunk, `at` has reached its end and the partial line waits
            // in `line` for the next chunk.
            if (at < end) {
                endLine();
                ++at;
            }
        }
    }
    if (!line.empty() || tooLong) endLine();
    return torn;
}

int64_t LastEventSeq(const std::string& livePath) {
    // The newest file first: only its tail is read, where the last whole record is.
    auto files = EventLogFiles(livePath);
    // A live file just started by a rotation may hold no record yet, so the search goes on to the
    // rotated files, newest first.
    for (auto path = files.rbegin(); path != files.rend(); ++path)
        if (int64_t seq = LastSeqInFile(*path); seq > 0) return seq;
    return 0;
}

int64_t LastSeqInFile(const std::string& path) {
    constexpr std::streamoff kTail = 64 << 10;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::streamoff size = file.tellg();
    // tellg gives -1 for a file that did not open, so this covers missing and empty files alike.
    if (size <= 0) return 0;
    std::streamoff start = std::max<std::streamoff>(0, size - kTail);
    file.seekg(start);
    std::string tail(static_cast<size_t>(size - start), '\0');
    file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    size_t end = tail.size();
    while (end > 0) {
        // Steps back one line a round. For the lines A and B, each ended by a newline, the first
        // round finds the empty piece after the last newline, the next B, then A; a torn last line
        // is passed over this way.
        size_t begin = tail.rfind('\n', end - 1);
        begin = begin == std::string::npos ? 0 : begin + 1;
        nlohmann::ordered_json record;
        if (begin < end && ParseRecord(tail.substr(begin, end - begin), &record))
            return record["seq"].get<int64_t>();
        if (begin == 0) break;
        end = begin - 1;
    }
    return 0;
}

} // namespace services
