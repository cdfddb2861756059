// The file holds one JSON object, keys sorted: {"key":{"type":"int"|"float"|"string","value":...},...};
// a float's value is a number, or "nan", "inf" or "-inf".
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/StoreFiles.h"
#include "platform/engine/Untrusted.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <unistd.h>
#include <variant>

namespace engine::Prefs {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, float, std::string>;
using Entries = std::map<std::string, Value>;

struct State {
    Entries entries;
    std::string dataDir;
    // Opened to read only, or not read at all: Save writes nothing.
    bool refusesSaves = false;
    // prefs.json is a good save on disk, which the next save keeps as the previous one.
    bool goodOnDisk = false;
    bool failBeforeRename = false;
    int killAfterSave = 0;
    int killInSave = 0;
    std::string traceDir;
    int saves = 0;
    int failedSaves = 0;
    std::string lastFailure;
    double secondsSaving = 0;
};

// Far beyond any store the game writes (a few hundred bytes), small enough to read whole.
constexpr size_t kMaxFileBytes = 16 << 20;
// The game has a few dozen keys (one more per A/B test); a file of more is no store of ours.
constexpr size_t kMaxEntries = 4096;

State& Shared() {
    return World::Current().Local<State>();
}

// Sits in the same folder as the real file, because a rename replaces its target in one step only
// within one file system.
std::string TempPath() {
    return FilePath() + ".tmp";
}

std::string PreviousPath() {
    return FilePath() + ".previous";
}

// --- reading ---

nlohmann::ordered_json FloatValue(float value) {
    // JSON has no number for NaN or the infinities, so they are stored as strings that ReadFloat
    // turns back.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return Json::FloatToNumber(value);
}

// Accepts only the three strings FloatValue writes; another string returns false and leaves *out
// untouched.
bool ReadFloat(const nlohmann::ordered_json& value, float* out) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "nan")
            *out = NAN;
        else if (text == "inf")
            *out = INFINITY;
        else if (text == "-inf")
            *out = -INFINITY;
        else
            return false;
        return true;
    }
    return Json::detail::FromValue(value, *out);
}

// Why `entry` is not a sound entry, or empty when it is one (its value then in *out).
std::string ReadEntry(const nlohmann::ordered_json& entry, Value* out) {
    // The checks go from shape to type to value, so the reason names the first thing found wrong.
    // For example {"type":"string","value":7} passes the shape checks and is then refused because
    // 7 is not a string.
    if (!entry.is_object()) return "not {\"type\":...,\"value\":...}";
    auto type = entry.find("type");
    auto value = entry.find("value");
    if (type == entry.end() || !type->is_string()) return "no \"type\" of \"int\", \"float\" or \"string\"";
    if (value == entry.end()) return "no \"value\"";
    const auto& name = type->get_ref<const std::string&>();
    std::string wrong = "the value " + Printable(value->dump()) + " is not ";
    if (name == "int") {
        int number = 0;
        if (!Json::detail::FromValue(*value, number)) return wrong + "an int";
        *out = number;
    } else if (name == "float") {
        float number = 0;
        if (!ReadFloat(*value, &number)) return wrong + "a float";
        *out = number;
    } else if (name == "string") {
        if (!value->is_string()) return wrong + "a string";
        *out = value->get<std::string>();
    } else {
        return "unknown type " + Quoted(name);
    }
    return "";
}

// Fills `entries` with every sound entry of the file's text and `rejected` with the others, each with
// why; false (and what is wrong) when the text is not a JSON object at all.
bool ReadEntries(const std::string& text, Entries* entries, nlohmann::ordered_json* rejected,
                 std::string* error) {
    nlohmann::ordered_json root;
    if (!Json::Parse(text, &root, error, kMaxEntries)) return false;
    if (!root.is_object()) {
        *error = "expected a JSON object, found " + Json::TypeName(root);
        return false;
    }
    for (const auto& [key, entry] : root.items()) {
        Value value;
        std::string problem = ReadEntry(entry, &value);
        if (problem.empty())
            (*entries)[key] = std::move(value);
        else
            rejected->get_ref<nlohmann::ordered_json::object_t&>().Container::emplace_back(
                key, nlohmann::ordered_json{{"reason", problem}, {"entry", entry}});
    }
    return true;
}

// A name beside `path` that is not taken yet: "prefs.json.corrupt-1766585000", "...-2", ...
std::string FreeName(const std::string& path, const std::string& tag) {
    // The time has steps of one second, so a second file set aside within the same second needs
    // the counter.
    std::string base = path + "." + tag + "-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string name = base;
    for (int n = 2; StoreFiles::Exists(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Keeps the entries we cannot use in a side file, so the next Save does not lose them, and says so.
void SetEntriesAside(const std::string& path, const nlohmann::ordered_json& rejected, size_t kept) {
    std::string reasons;
    for (const auto& [key, entry] : rejected.items()) {
        if (reasons.size() > 4 * kQuotedBytes) {
            reasons += ", …";
            break;
        }
        reasons += (reasons.empty() ? "" : ", ") + Quoted(key) + ": " + entry["reason"].get<std::string>();
    }
    std::string aside = FreeName(path, "rejected");
    std::string error;
    std::string where = StoreFiles::WriteDurably(aside, Json::Dump(rejected), &error)
                            ? "set aside in " + Printable(aside)
                            : "could not set them aside (" + error + ")";
    Log::Problem(Printable(path) + ": " + std::to_string(rejected.size()) + " unsound " +
                 (rejected.size() == 1 ? "entry (" : "entries (") + reasons + "); " + where + ", the other " +
                 std::to_string(kept) + " kept");
}

// Keeps a file we cannot use out of the way, so the next Save does not destroy it; says where.
std::string SetAside(const std::string& path) {
    std::string aside = FreeName(path, "corrupt");
    std::string error;
    if (StoreFiles::Rename(path, aside, &error)) return "set aside as " + Printable(aside);
    return "could not set it aside (" + error + ")";
}

// --- writing ---

std::string Serialize(const Entries& entries) {
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    // The keys are unique and sorted already: appended, not looked up one by one.
    auto& members = root.get_ref<nlohmann::ordered_json::object_t&>();
    members.reserve(entries.size());
    for (const auto& [key, value] : entries) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        if (const int* number = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *number;
        } else if (const float* real = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = FloatValue(*real);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        members.Container::emplace_back(key, std::move(entry));
    }
    return Json::Dump(root);
}

// Gives nullptr both for a missing key and for a value of another type, which is how the getters
// reach their fallback without converting: after SetInt("a", 1), GetFloat("a", 5) returns 5. The
// pointer leads into the map, so use it before the entry is changed or erased.
template <class T> const T* Find(const std::string& key) {
    const Entries& entries = Shared().entries;
    auto found = entries.find(key);
    return found == entries.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

namespace {

enum class Loaded { Good, Missing, Unreachable, Unusable };

// The entries of the store file at `path`; *problem says what is wrong when it is not Good.
Loaded Load(const std::string& path, Entries* entries, nlohmann::ordered_json* rejected,
            std::string* problem) {
    std::string text;
    FileProblem why = FileProblem::None;
    if (!StoreFiles::Read(path, kMaxFileBytes, &text, problem, &why)) {
        if (why == FileProblem::Missing) return Loaded::Missing;
        return why == FileProblem::Unusable ? Loaded::Unusable : Loaded::Unreachable;
    }
    return ReadEntries(text, entries, rejected, problem) ? Loaded::Good : Loaded::Unusable;
}

// After the store file proved unusable: the previous good save, when there is one to read.
std::string FallBack(State& state, bool readOnly) {
    std::string previous = PreviousPath();
    std::string problem;
    Entries loaded;
    nlohmann::ordered_json rejected = nlohmann::ordered_json::object();
    if (Load(previous, &loaded, &rejected, &problem) != Loaded::Good) return "starting with empty storage";
    if (!readOnly && !rejected.empty()) SetEntriesAside(previous, rejected, loaded.size());
    state.entries = std::move(loaded);
    return "read the previous save " + Printable(previous) + " instead (the last save may be lost)";
}

bool OpenStore(const std::string& dataDir, bool readOnly, std::string* error) {
    State& state = Shared();
    state.entries.clear();
    state.dataDir = dataDir;
    state.saves = 0;
    state.failedSaves = 0;
    state.lastFailure.clear();
    state.refusesSaves = true;
    state.goodOnDisk = false;
    // One line: the caller's to tell when it asks for it, else the log's.
    auto refuse = [&](const std::string& line) {
        if (error)
            *error = line;
        else
            Log::Problem(line);
        return false;
    };

    std::string failure;
    if (!readOnly && !StoreFiles::MakeFolder(dataDir, &failure))
        return refuse(Printable(dataDir) + ": cannot create the data folder: " + failure);

    std::string path = FilePath();
    std::string problem;
    Entries loaded;
    nlohmann::ordered_json rejected = nlohmann::ordered_json::object();
    Loaded read = Load(path, &loaded, &rejected, &problem);
    // Out of reach is not corrupt: the store may be whole, so nothing is set aside and nothing written.
    if (read == Loaded::Unreachable)
        return refuse(Printable(path) + ": " + problem + "; the store is left as it is and nothing is saved");
    if (!readOnly) {
        // A temporary file left behind is a save that never finished; the old file is still whole.
        StoreFiles::Remove(TempPath());
        StoreFiles::Remove(PreviousPath() + ".tmp");
    }
    state.refusesSaves = readOnly;
    if (read == Loaded::Unusable) {
        std::string aside = readOnly ? "left as it is" : SetAside(path);
        Log::Problem(Printable(path) + ": " + problem + "; " + aside + ", " + FallBack(state, readOnly));
        return true;
    }
    if (read == Loaded::Missing) return true;
    if (!readOnly && !rejected.empty()) SetEntriesAside(path, rejected, loaded.size());
    state.entries = std::move(loaded);
    state.goodOnDisk = true;
    return true;
}

} // namespace

bool Open(const std::string& dataDir, std::string* error) {
    return OpenStore(dataDir, false, error);
}

bool OpenToRead(const std::string& dataDir, std::string* error) {
    return OpenStore(dataDir, true, error);
}

std::string DefaultDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts. With XDG_DATA_HOME set to "data" and HOME to "/home/u", the
    // result lies under /home/u/.local/share.
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/floorfall";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        // With HOME unset or empty, the user database supplies the home folder; the last resort is
        // the working directory.
        const passwd* user = ::getpwuid(::getuid());
        homeDir = user && user->pw_dir ? user->pw_dir : ".";
    }
    return homeDir + "/.local/share/floorfall";
}

std::string FilePath() {
    const std::string& dir = Shared().dataDir;
    // Stays empty before Open, as joining an empty folder would give a "prefs.json" relative to
    // the working directory.
    return dir.empty() ? "" : (fs::path(dir) / "prefs.json").string();
}

void SetInt(const std::string& key, int value) {
    // Replaces the type along with the value, so a key that held a string becomes an int. Like the
    // other setters, it changes memory only; the disk waits for Save.
    Shared().entries[key] = value;
}

void SetFloat(const std::string& key, float value) {
    Shared().entries[key] = value;
}

void SetString(const std::string& key, const std::string& value) {
    Shared().entries[key] = value;
}

int GetInt(const std::string& key, int fallback) {
    const int* value = Find<int>(key);
    return value ? *value : fallback;
}

float GetFloat(const std::string& key, float fallback) {
    const float* value = Find<float>(key);
    return value ? *value : fallback;
}

std::string GetString(const std::string& key, const std::string& fallback) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : fallback;
}

bool HasKey(const std::string& key) {
    return Shared().entries.count(key) > 0;
}

Kind KindOf(const std::string& key) {
    const Entries& entries = Shared().entries;
    auto found = entries.find(key);
    if (found == entries.end()) return Kind::None;
    // The index follows the order of the alternatives in Value, so reordering that variant would
    // change what these cases mean.
    switch (found->second.index()) {
    case 0:
        return Kind::Int;
    case 1:
        return Kind::Float;
    default:
        return Kind::String;
    }
}

void DeleteKey(const std::string& key) {
    Shared().entries.erase(key);
}

void DeleteAll() {
    Shared().entries.clear();
}

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& entry : Shared().entries)
        keys.push_back(entry.first);
    return keys;
}

namespace {

// A save that fails is a problem line, told even when the log is not echoed: the player's progress is at
// stake.
bool SaveFailed(const std::string& line) {
    State& state = Shared();
    ++state.failedSaves;
    state.lastFailure = line;
    Log::Problem(line);
    return false;
}

// The kill test's record of what each save put on disk, to judge what a kill leaves against.
void Trace(const State& state) {
    char name[32];
    std::snprintf(name, sizeof name, "save-%06d.json", state.saves);
    std::error_code ignored;
    fs::copy_file(FilePath(), fs::path(state.traceDir) / name, fs::copy_options::overwrite_existing, ignored);
}

bool SaveNow(State& state) {
    if (state.dataDir.empty()) return SaveFailed("prefs: Save before Open; nothing written");
    std::string path = FilePath();
    if (state.refusesSaves) return SaveFailed(Printable(path) + ": not opened for saving; nothing written");
    std::string temp = TempPath();
    std::string error;
    if (!StoreFiles::WriteDurably(temp, Serialize(state.entries), &error)) {
        StoreFiles::Remove(temp);
        return SaveFailed(Printable(temp) + ": cannot write: " + error);
    }
    if (state.failBeforeRename) return false;
    // The file about to be replaced was a good save: it stays beside the new one, for a new one that
    // turns out unreadable. prefs.json itself is never missing meanwhile.
    if (state.goodOnDisk && !StoreFiles::Duplicate(path, PreviousPath(), &error)) {
        StoreFiles::Remove(temp);
        return SaveFailed(Printable(PreviousPath()) + ": cannot keep the previous save: " + error);
    }
    if (state.killInSave > 0 && state.saves + 1 == state.killInSave) std::raise(SIGKILL);
    if (!StoreFiles::Rename(temp, path, &error)) {
        std::string line = Printable(path) + ": cannot replace: " + error;
        StoreFiles::Remove(temp);
        return SaveFailed(line);
    }
    state.goodOnDisk = true;
    if (!StoreFiles::SyncFolder(state.dataDir, &error))
        return SaveFailed(Printable(state.dataDir) + ": cannot flush the folder: " + error);
    ++state.saves;
    if (!state.traceDir.empty()) Trace(state);
    if (state.killAfterSave > 0 && --state.killAfterSave == 0) std::raise(SIGKILL);
    return true;
}

} // namespace

bool Save() {
    State& state = Shared();
    // A steady clock is not moved by changes to the system time. Failed saves add their time too:
    // attempts of 0.02 and 0.03 seconds total 0.05, whatever they returned.
    auto began = std::chrono::steady_clock::now();
    bool saved = SaveNow(state);
    state.secondsSaving += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return saved;
}

double SecondsSaving() {
    return Shared().secondsSaving;
}

int Saves() {
    return Shared().saves;
}

int FailedSaves() {
    return Shared().failedSaves;
}

std::string LastSaveFailure() {
    return Shared().lastFailure;
}

} // namespace engine::Prefs

namespace engine::Prefs::testing {
void FailBeforeRename(bool on) {
    Shared().failBeforeRename = on;
}

void KillAfterSave(int n) {
    Shared().killAfterSave = n > 0 ? n : 0;
}

void KillInSave(int n) {
    Shared().killInSave = n > 0 ? n : 0;
}

void TraceSaves(const std::string& folder) {
    Shared().traceDir = folder;
}
} // namespace engine::Prefs::testing
