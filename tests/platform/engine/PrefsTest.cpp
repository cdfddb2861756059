/*
 * Checks that saved preferences come back exactly, and that damaged files and failed saves lose as
 * little as possible. Prefs keeps its state for the whole process, so each test opens it on a
 * temporary folder of its own and uses Restart to drop the memory and read the file again. A save
 * writes prefs.json.tmp and then renames it over prefs.json, which is what the tests of
 * interrupted and blocked saves lean on. Reading the log also empties it, so tests drain it before
 * the step whose lines they count.
 */
#include "platform/engine/Prefs.h"
#include "tests/support/TestWorld.h"

#include "platform/engine/Log.h"
#include "platform/engine/StoreFiles.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
namespace Prefs = engine::Prefs;

namespace {

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, the same as an empty file does.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier contents. The stream is flushed and closed on return, so the file can be
// opened by Prefs straight after.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Looks only at the folder itself, not below it, and throws if the folder does not exist. The
// rfind calls from position 0 are prefix tests, as the rest of a set-aside name varies. The order
// of the result is unspecified, so callers check the size before they use the first element.
std::vector<fs::path> SetAsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.corrupt-", 0) == 0 || name.rfind("prefs.json.rejected-", 0) == 0)
            found.push_back(entry.path());
    }
    return found;
}

class Storage : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "floorfall-prefs-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so it needs a writable
        // buffer, and root_ can be taken from the pattern only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::Log::TakeRecent();
    }
    // Runs after a failed test as well. remove_all does not follow symbolic links, so a link to a
    // device is merely unlinked.
    void TearDown() override { fs::remove_all(root_); }
    // A fresh run of the game: what is in memory is gone, the file is read again.
    void Restart(const fs::path& dir) {
        // This clears memory only. If it also wrote the file, there would be nothing left for Open
        // to read and every check after a restart would fail.
        Prefs::DeleteAll();
        Prefs::Open(dir.string());
    }
    fs::path root_;
};

struct FloatCase {
    const char* key;
    float value;
};

// Values that a short decimal form or a detour through integers would spoil: 1/3 needs enough
// digits, -0.0 has to keep its sign, and infinities have no JSON number. Past 2^24 = 16777216
// floats step by two, so 16777218 is the next one after it.
const FloatCase kFloats[] = {
    {"tenth", 0.1f},
    {"one", 1.0f},
    {"negativeZero", -0.0f},
    {"third", 1.0f / 3.0f},
    {"largest", std::numeric_limits<float>::max()},
    {"smallestNormal", std::numeric_limits<float>::min()},
    {"smallestSubnormal", std::numeric_limits<float>::denorm_min()},
    {"pastIntegers", 16777218.0f},
    {"infinity", std::numeric_limits<float>::infinity()},
    {"negativeInfinity", -std::numeric_limits<float>::infinity()},
};

} // namespace

TEST_F(Storage, ValuesSurviveRestartExactly) {
    fs::path dir = root_ / "nested" / "floorfall";
    Prefs::Open(dir.string());
    ASSERT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Prefs::FilePath(), (dir / "prefs.json").string());

    Prefs::SetInt("LevelAttempts", -7);
    Prefs::SetInt("big", std::numeric_limits<int>::min());
    Prefs::SetString("data", R"({"level":3,"coin":12})");
    Prefs::SetString("caption", "关卡 \"one\"\nline two\t\\");
    Prefs::SetString("empty", "");
    for (const FloatCase& c : kFloats)
        Prefs::SetFloat(c.key, c.value);
    // NaN is kept out of the table because only being NaN is promised for it, not the same bits.
    Prefs::SetFloat("notANumber", std::nanf(""));
    ASSERT_TRUE(Prefs::Save());

    Restart(dir);
    EXPECT_EQ(Prefs::GetInt("LevelAttempts"), -7);
    EXPECT_EQ(Prefs::GetInt("big"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetString("data"), R"({"level":3,"coin":12})");
    EXPECT_EQ(Prefs::GetString("caption"), "关卡 \"one\"\nline two\t\\");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    for (const FloatCase& c : kFloats) {
        // Bits are compared because == calls -0.0 and 0.0 equal, which would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat(c.key)), std::bit_cast<uint32_t>(c.value))
            << c.key << ": stored " << c.value << ", read back " << Prefs::GetFloat(c.key);
    }
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("notANumber")));
    // Each key keeps its kind: asking for another kind gives the fallback.
    EXPECT_EQ(Prefs::KindOf("LevelAttempts"), Prefs::Kind::Int);
    EXPECT_EQ(Prefs::GetFloat("LevelAttempts", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetInt("data", 9), 9);
    // The key "one" was stored as a float by the loop over kFloats, so reading it as a string
    // gives the fallback.
    EXPECT_EQ(Prefs::GetString("one", "none"), "none");
    EXPECT_EQ(Prefs::KindOf("missing"), Prefs::Kind::None);

    Prefs::DeleteKey("data");
    // A deletion lives in memory until it is saved; without this the restart would bring "data"
    // back.
    ASSERT_TRUE(Prefs::Save());
    Restart(dir);
    EXPECT_FALSE(Prefs::HasKey("data"));
    EXPECT_TRUE(Prefs::HasKey("caption"));
    EXPECT_TRUE(engine::Log::TakeRecent().empty());
}

TEST_F(Storage, InterruptedSaveKeepsOldContents) {
    Prefs::Open(root_.string());
    Prefs::SetInt("coin", 10);
    Prefs::SetString("data", "old");
    ASSERT_TRUE(Prefs::Save());
    std::string oldFile = ReadText(root_ / "prefs.json");

    Prefs::SetInt("coin", 99);
    Prefs::SetString("data", "new");
    Prefs::SetInt("extra", 1);
    // Stops Save after the temporary file is written and before it is renamed. The switch is not
    // part of the fixture, so it has to be turned off again or later saves would fail too.
    Prefs::testing::FailBeforeRename(true);
    EXPECT_FALSE(Prefs::Save());
    Prefs::testing::FailBeforeRename(false);
    // The crash left a complete new file next to the untouched old one.
    EXPECT_TRUE(fs::exists(root_ / "prefs.json.tmp"));
    EXPECT_EQ(ReadText(root_ / "prefs.json"), oldFile);

    // Opening takes the values from the old file and removes the leftover temporary one. An
    // interrupted save is not corruption, so nothing is set aside.
    Restart(root_);
    EXPECT_EQ(Prefs::GetInt("coin"), 10);
    EXPECT_EQ(Prefs::GetString("data"), "old");
    EXPECT_FALSE(Prefs::HasKey("extra"));
    EXPECT_FALSE(fs::exists(root_ / "prefs.json.tmp"));
    EXPECT_TRUE(SetAsideFiles(root_).empty());

    Prefs::SetInt("coin", 11);
    ASSERT_TRUE(Prefs::Save());
    Restart(root_);
    EXPECT_EQ(Prefs::GetInt("coin"), 11);
}

// A run's temporary folder is not waited onto the disk, but a save there still replaces the file in one
// step, and only paths inside that folder are spared the wait.
TEST_F(Storage, AThrowawayFolderKeepsWholeSavesAndCoversOnlyItsOwnPaths) {
    namespace StoreFiles = engine::StoreFiles;
    const std::string dir = root_.string();
    StoreFiles::SetThrowawayFolder(dir);
    struct Case {
        std::string path;
        bool throwaway;
    };
    // The folder itself and paths inside it count. The path made by adding "2" begins with the
    // same characters but names a sibling folder, so a plain prefix test would wrongly take it in.
    for (const Case& c : {Case{dir, true}, Case{dir + "/prefs.json", true}, Case{dir + "2/prefs.json", false},
                          Case{root_.parent_path().string(), false}, Case{"", false}})
        EXPECT_EQ(StoreFiles::IsThrowaway(c.path), c.throwaway) << c.path;

    Prefs::Open(dir);
    Prefs::SetInt("coin", 10);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("coin", 99);
    Prefs::testing::FailBeforeRename(true);
    EXPECT_FALSE(Prefs::Save());
    Prefs::testing::FailBeforeRename(false);
    Restart(root_);
    EXPECT_EQ(Prefs::GetInt("coin"), 10);

    // The setting belongs to StoreFiles and would outlast this test, so it is taken back here.
    StoreFiles::SetThrowawayFolder("");
    EXPECT_FALSE(StoreFiles::IsThrowaway(dir + "/prefs.json"));
}

TEST_F(Storage, CorruptFileIsSetAsideReportedAndReplaced) {
    struct Case {
        const char* name;
        std::string text;
    };
    // "trailingGarbage" starts with a complete, valid object, so the reader has to check that
    // nothing follows it.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", R"({"coin":{"type":"int","val)"},
        {"notAnObject", R"([1,2,3])"},
        {"trailingGarbage", R"({"coin":{"type":"int","value":5}} x)"},
        // Deeper than any document of ours: refused while parsing, before anything can recurse on it.
        {"deep", R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"b":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        WriteText(dir / "prefs.json", c.text);
        engine::Log::TakeRecent();

        Prefs::SetInt("leftover", 1); // whatever was in memory goes
        Prefs::Open(dir.string());
        EXPECT_TRUE(Prefs::Keys().empty());
        std::vector<std::string> lines = engine::Log::TakeRecent();
        // Exactly one line is logged. It begins with the path of the bad file and also names where
        // that file went.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind((dir / "prefs.json").string() + ": ", 0), 0u) << lines[0];
        std::vector<fs::path> aside = SetAsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
        EXPECT_EQ(ReadText(aside[0]), c.text);
        // The bad file is moved, not copied, so the folder has no prefs.json until the next save.
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));

        Prefs::SetInt("coin", 3);
        ASSERT_TRUE(Prefs::Save());
        Restart(dir);
        EXPECT_EQ(Prefs::GetInt("coin"), 3);
        EXPECT_TRUE(engine::Log::TakeRecent().empty());
        EXPECT_EQ(ReadText(aside[0]), c.text);
    }
}

TEST_F(Storage, UnsoundEntriesAreSetAsideWithTheReasonAndTheSoundOnesKept) {
    struct Case {
        const char* name;
        const char* entry;
        const char* reason;
    };
    // Values are not converted to fit their type: the string "5" is refused as an int, and so is
    // 5000000000, which is past the int maximum of 2147483647.
    const Case cases[] = {
        {"bareValue", "5", R"(not {"type":...,"value":...})"},
        {"unknownType", R"({"type":"bool","value":true})", "unknown type 'bool'"},
        {"valueOfOtherType", R"({"type":"int","value":"5"})", R"(the value "5" is not an int)"},
        {"intTooBig", R"({"type":"int","value":5000000000})", "the value 5000000000 is not an int"},
        {"missingValue", R"({"type":"float"})", R"(no "value")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        WriteText(dir / "prefs.json", std::string(R"({"coin":)") + c.entry +
                                          R"(,"data":{"type":"string","value":"{\"level\":9}"}})");
        engine::Log::TakeRecent();
        Prefs::Open(dir.string());
        // The record next to a bad entry is what matters to the player: it stays.
        EXPECT_EQ(Prefs::Keys(), std::vector<std::string>{"data"});
        EXPECT_EQ(Prefs::GetString("data"), R"({"level":9})");
        std::vector<std::string> lines = engine::Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("1 unsound entry ('coin': " + std::string(c.reason) + ")"), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find("the other 1 kept"), std::string::npos) << lines[0];
        std::vector<fs::path> aside = SetAsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
        // The set-aside file is JSON keyed by the preference's name, holding the original entry
        // and the same reason that was logged, so a refused value can still be looked up.
        nlohmann::ordered_json kept = nlohmann::ordered_json::parse(ReadText(aside[0]));
        EXPECT_EQ(kept["coin"]["entry"], nlohmann::ordered_json::parse(c.entry));
        EXPECT_EQ(kept["coin"]["reason"], c.reason);
        // Saving rewrites prefs.json from memory, which holds only "data" by now, so the next open
        // finds nothing to complain of.
        ASSERT_TRUE(Prefs::Save());
        Restart(dir);
        EXPECT_TRUE(engine::Log::TakeRecent().empty()) << "the file is whole again";
    }
}

TEST_F(Storage, AFileTooLargeOrEndlessIsRefusedWithOneLine) {
    fs::path dir = root_ / "zero";
    fs::create_directories(dir);
    // Reads from /dev/zero never reach an end and a device has no useful size to ask for
    // beforehand, so the limit has to be applied to the bytes as they are read.
    fs::create_symlink("/dev/zero", dir / "prefs.json");
    engine::Log::TakeRecent();
    Prefs::Open(dir.string());
    EXPECT_TRUE(Prefs::Keys().empty());
    std::vector<std::string> lines = engine::Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("larger than 16777216 bytes"), std::string::npos) << lines[0];
    Prefs::SetInt("coin", 3);
    ASSERT_TRUE(Prefs::Save());
    // Bytes written to /dev/zero are discarded, so getting 3 back shows that an ordinary file has
    // taken the link's place.
    Restart(dir);
    EXPECT_EQ(Prefs::GetInt("coin"), 3);
}

TEST_F(Storage, AFailedSaveIsCountedAndToldEvenWithTheLogQuiet) {
    fs::path dir = root_ / "blocked";
    Prefs::Open(dir.string());
    // A folder where the temporary file goes cannot be written over.
    fs::create_directories(dir / "prefs.json.tmp" / "inside");
    Prefs::SetInt("coin", 3);
    // The failure has to reach stderr itself, so the stream is captured instead of reading the
    // log.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefs::Save());
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Prefs::FailedSaves(), 1);
    EXPECT_NE(told.find("prefs.json.tmp: cannot write"), std::string::npos) << told;
    EXPECT_EQ(told, Prefs::LastSaveFailure() + "\n");
}

TEST_F(Storage, DefaultDataDirFollowsXdgDataHome) {
    // Copies the value, since a later setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from one that is set but empty, so restore can put back either
    // state.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    std::optional<std::string> xdg = saved("XDG_DATA_HOME");
    std::optional<std::string> home = saved("HOME");

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    // The checks are EXPECT, not ASSERT, so a failure does not return early and the environment is
    // still restored below.
    EXPECT_EQ(Prefs::DefaultDataDir(), "/data/xdg/floorfall");
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/floorfall");
    setenv("XDG_DATA_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/floorfall");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/floorfall");

    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
