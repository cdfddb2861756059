/*
 * Checks that the key-value store brings back each value with its kind and exact bits, and that
 * damaged, oversized or unreachable files and failed saves do not destroy what was stored. Each
 * test works in its own temporary folder: it opens a store there, sets values, saves, and then
 * restarts, which drops the values in memory and reads the file again. Store, log and failure
 * switches are shared by the whole process, so tests drain the log before a step whose messages
 * they count and turn the switches off after use. Besides the values, many tests look at the
 * folder itself: the main file, its temporary and previous neighbours, and the copies set aside.
 */
#include "platform/engine/Prefs.h"
#include "tests/support/TestWorld.h"

#include "platform/engine/Log.h"
#include "platform/engine/StoreFiles.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace Prefs = engine::Prefs;

namespace {

// Reads in binary, so contents can be compared byte for byte. A file that cannot be opened gives
// an empty string and no error, so such a failure shows up only in the comparison that follows.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file; its folder must exist already. The stream closes on return, so the
// store can read the text straight away.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Matches names by prefix, because what follows the prefix varies. The order of a directory
// listing is unspecified, so callers check that there is exactly one result before using the
// first.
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
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable string and becomes the folder's path only after the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "floorfall-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // Throws away lines logged earlier, so that a test which expects a silent log sees only
        // its own messages.
        engine::Log::TakeRecent();
    }
    void TearDown() override { fs::remove_all(root_); }
    // A fresh run of the game: what is in memory is gone, the file is read again.
    void Restart(const fs::path& dir) {
        // Nothing is saved between the two calls, so whatever the store holds afterwards can only
        // have come from the folder. Values set but not saved are lost here on purpose.
        Prefs::DeleteAll();
        Prefs::Open(dir.string());
    }
    fs::path root_;
};

struct FloatCase {
    const char* key;
    float value;
};

// Values that a careless text format would change: fractions with no exact binary form, the sign
// of zero, both ends of the range, a subnormal that could be flushed to zero, and infinities,
// which JSON numbers cannot express. NaN is tested apart because it needs isnan.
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
    // Two levels that do not exist yet: Open has to create the parents as well.
    fs::path dir = root_ / "nested" / "floorfall";
    Prefs::Open(dir.string());
    ASSERT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(Prefs::FilePath(), (dir / "prefs.json").string());

    Prefs::SetInt("LevelAttempts", -7);
    Prefs::SetInt("big", std::numeric_limits<int>::min());
    // Text that is itself JSON must come back as the same string and not become part of the file's
    // structure. The next value does the same for non-ASCII text, quotes, line breaks, tabs and
    // backslashes.
    Prefs::SetString("data", R"({"level":3,"coin":12})");
    Prefs::SetString("caption", "关卡 \"one\"\nline two\t\\");
    Prefs::SetString("empty", "");
    for (const FloatCase& c : kFloats)
        Prefs::SetFloat(c.key, c.value);
    Prefs::SetFloat("notANumber", std::nanf(""));
    ASSERT_TRUE(Prefs::Save());

    Restart(dir);
    EXPECT_EQ(Prefs::GetInt("LevelAttempts"), -7);
    EXPECT_EQ(Prefs::GetInt("big"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetString("data"), R"({"level":3,"coin":12})");
    EXPECT_EQ(Prefs::GetString("caption"), "关卡 \"one\"\nline two\t\\");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    for (const FloatCase& c : kFloats) {
        // Compares bits because == would accept 0.0 for -0.0.
        EXPECT_EQ(std::bit_cast<uint32_t>(Prefs::GetFloat(c.key)), std::bit_cast<uint32_t>(c.value))
            << c.key << ": stored " << c.value << ", read back " << Prefs::GetFloat(c.key);
    }
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("notANumber")));
    // Each key keeps its kind: asking for another kind gives the fallback.
    EXPECT_EQ(Prefs::KindOf("LevelAttempts"), Prefs::Kind::Int);
    EXPECT_EQ(Prefs::GetFloat("LevelAttempts", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetInt("data", 9), 9);
    EXPECT_EQ(Prefs::GetString("one", "none"), "none");
    EXPECT_EQ(Prefs::KindOf("missing"), Prefs::Kind::None);

    // A deletion has to reach the disk too: after the save and restart the key must be gone while
    // its neighbours stay.
    Prefs::DeleteKey("data");
    ASSERT_TRUE(Prefs::Save());
    Restart(dir);
    EXPECT_FALSE(Prefs::HasKey("data"));
    EXPECT_TRUE(Prefs::HasKey("caption"));
    // The log was drained in SetUp, so this covers the whole test: neither the saves nor the
    // restarts had anything to report.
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
    // Makes the next save stop after the temporary file is written and before it takes the place
    // of the real one.
    Prefs::testing::FailBeforeRename(true);
    EXPECT_FALSE(Prefs::Save());
    // The switch holds until it is turned off, and would make the later save in this test fail as
    // well.
    Prefs::testing::FailBeforeRename(false);
    // The crash left a complete new file next to the untouched old one.
    EXPECT_TRUE(fs::exists(root_ / "prefs.json.tmp"));
    EXPECT_EQ(ReadText(root_ / "prefs.json"), oldFile);

    // Reopening must choose the old file, not the newer temporary one, and clear the temporary one
    // away. An interrupted save is no corruption, so nothing is set aside.
    Restart(root_);
    EXPECT_EQ(Prefs::GetInt("coin"), 10);
    EXPECT_EQ(Prefs::GetString("data"), "old");
    EXPECT_FALSE(Prefs::HasKey("extra"));
    EXPECT_FALSE(fs::exists(root_ / "prefs.json.tmp"));
    EXPECT_TRUE(SetAsideFiles(root_).empty());

    // The leftovers of the failed save must not stand in the way of the next one.
    Prefs::SetInt("coin", 11);
    ASSERT_TRUE(Prefs::Save());
    Restart(root_);
    EXPECT_EQ(Prefs::GetInt("coin"), 11);
}

// The kill test judges each kill against these copies: one per save that reached the disk, as it was then;
// a save that failed leaves none.
TEST_F(Storage, TracedSavesAreCopiedOneByOneAsTheyWere) {
    fs::path trace = root_ / "trace";
    fs::create_directories(trace);
    // The store lives beside the trace folder, not in it, so the listing further down contains
    // copies only.
    Prefs::Open((root_ / "data").string());
    Prefs::testing::TraceSaves(trace.string());
    std::vector<std::string> saved;
    for (int coin : {1, 2, 3}) {
        Prefs::SetInt("coin", coin);
        // The middle save fails, so it adds nothing to the expected list and must not use up a
        // number either.
        if (coin == 2) {
            Prefs::testing::FailBeforeRename(true);
            EXPECT_FALSE(Prefs::Save());
            Prefs::testing::FailBeforeRename(false);
            continue;
        }
        ASSERT_TRUE(Prefs::Save());
        saved.push_back(ReadText(root_ / "data" / "prefs.json"));
    }
    Prefs::testing::TraceSaves("");
    // Tracing is over by now: this save works but must leave no third copy.
    Prefs::SetInt("coin", 4);
    ASSERT_TRUE(Prefs::Save());
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(trace))
        copies.push_back(entry.path().filename().string());
    // Directory order is unspecified; the zero-padded numbers make sorting by name the same as
    // sorting by save.
    std::sort(copies.begin(), copies.end());
    // Coin 1 became copy 1 and coin 3 became copy 2, as the failed save of coin 2 was not counted.
    EXPECT_EQ(copies, (std::vector<std::string>{"save-000001.json", "save-000002.json"}));
    // Bounded by both sizes, since the check above lets the test go on when the number of copies
    // is wrong.
    for (size_t i = 0; i < saved.size() && i < copies.size(); ++i)
        EXPECT_EQ(ReadText(trace / copies[i]), saved[i]) << copies[i];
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
    // The path with "2" after the folder's name begins with the same characters but lies in a
    // sibling folder, so comparing text prefixes alone would wrongly include it. The parent folder
    // is not covered either.
    for (const Case& c : {Case{dir, true}, Case{dir + "/prefs.json", true}, Case{dir + "2/prefs.json", false},
                          Case{root_.parent_path().string(), false}, Case{"", false}})
        EXPECT_EQ(StoreFiles::IsThrowaway(c.path), c.throwaway) << c.path;

    Prefs::Open(dir);
    Prefs::SetInt("coin", 10);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("coin", 99);
    // Coin 99 gets no further than the temporary file, so the restart must find 10: skipping the
    // wait for the disk does not mean writing over the file in place.
    Prefs::testing::FailBeforeRename(true);
    EXPECT_FALSE(Prefs::Save());
    Prefs::testing::FailBeforeRename(false);
    Restart(root_);
    EXPECT_EQ(Prefs::GetInt("coin"), 10);

    // The setting belongs to the process, so it is withdrawn before other tests use the store.
    StoreFiles::SetThrowawayFolder("");
    EXPECT_FALSE(StoreFiles::IsThrowaway(dir + "/prefs.json"));
}

TEST_F(Storage, CorruptFileIsSetAsideReportedAndReplaced) {
    struct Case {
        const char* name;
        std::string text;
    };
    // None of these is one whole JSON object. The one with trailing text starts with a sound coin
    // of 5, yet nothing is taken from it: a file that does not parse to its end is refused as a
    // whole.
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
        // One line has to tell the whole story: it starts with the path of the bad file and also
        // names the copy set aside.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind((dir / "prefs.json").string() + ": ", 0), 0u) << lines[0];
        std::vector<fs::path> aside = SetAsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
        // The copy holds the original bytes and the original name is free again, so nothing is
        // lost and the next save starts a new file.
        EXPECT_EQ(ReadText(aside[0]), c.text);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));

        Prefs::SetInt("coin", 3);
        ASSERT_TRUE(Prefs::Save());
        Restart(dir);
        EXPECT_EQ(Prefs::GetInt("coin"), 3);
        EXPECT_TRUE(engine::Log::TakeRecent().empty());
        // Checked once more after a save and a restart, because neither may touch the copy.
        EXPECT_EQ(ReadText(aside[0]), c.text);
    }
}

TEST_F(Storage, UnsoundEntriesAreSetAsideWithTheReasonAndTheSoundOnesKept) {
    struct Case {
        const char* name;
        const char* entry;
        const char* reason;
    };
    // Each entry is valid JSON but breaks the store's own form, so the file parses and the fault
    // can be pinned to one key. 5000000000, for instance, is a sound number but lies beyond the
    // int limit of 2147483647.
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
        // Puts the bad entry under "coin", next to a sound "data" entry that must survive.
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
        // The file set aside is JSON too: under each refused key it holds the entry as it was and
        // the reason given in the log.
        nlohmann::ordered_json kept = nlohmann::ordered_json::parse(ReadText(aside[0]));
        // Both sides are parsed, so spacing does not matter, only content.
        EXPECT_EQ(kept["coin"]["entry"], nlohmann::ordered_json::parse(c.entry));
        EXPECT_EQ(kept["coin"]["reason"], c.reason);
        // The save writes the sound entries alone, so the next start has nothing left to complain
        // about.
        ASSERT_TRUE(Prefs::Save());
        Restart(dir);
        EXPECT_TRUE(engine::Log::TakeRecent().empty()) << "the file is whole again";
    }
}

TEST_F(Storage, AFileTooLargeOrEndlessIsRefusedWithOneLine) {
    struct Case {
        const char* name;
        // Creates whatever is to stand at the path of the store's file, which need not be a
        // regular file.
        std::function<void(const fs::path&)> make;
        const char* told;
    };
    // The two limits are passed by the smallest step: (16 << 20) + 1 is 16777217 bytes, one too
    // many, and counting from 0 to 4096 gives 4097 members, also one too many. The link to
    // /dev/zero reports no end, so reading until the end would never finish.
    const Case cases[] = {
        {"zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "not a regular file: a device"},
        // Opened without waiting: a fifo nobody writes to would hang the start.
        {"fifo", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); },
         "not a regular file: a fifo"},
        {"folder", [](const fs::path& file) { fs::create_directories(file / "inside"); },
         "not a regular file: a folder"},
        {"large", [](const fs::path& file) { fs::resize_file((std::ofstream(file), file), (16 << 20) + 1); },
         "larger than 16777216 bytes"},
        {"crowded",
         [](const fs::path& file) {
             std::string text = "{";
             for (int i = 0; i <= 4096; ++i)
                 text += (i ? ",\"k" : "\"k") + std::to_string(i) + R"(":{"type":"int","value":1})";
             WriteText(file, text + "}");
         },
         "an object of more than 4096 members"},
    };
    for (const Case& c : cases) {
        fs::path dir = root_ / c.name;
        fs::create_directories(dir);
        c.make(dir / "prefs.json");
        engine::Log::TakeRecent();
        // Open still succeeds: the odd thing is moved out of the way and the store starts empty,
        // ready to save under the freed name.
        EXPECT_TRUE(Prefs::Open(dir.string())) << c.name;
        EXPECT_TRUE(Prefs::Keys().empty());
        std::vector<std::string> lines = engine::Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
        EXPECT_EQ(SetAsideFiles(dir).size(), 1u) << c.name;
        Prefs::SetInt("coin", 3);
        ASSERT_TRUE(Prefs::Save()) << c.name;
        Restart(dir);
        EXPECT_EQ(Prefs::GetInt("coin"), 3) << c.name;
    }
}

// Out of reach is not corrupt: a store the player cannot open may be whole, so it is left as it is and
// nothing is written over it.
TEST_F(Storage, AStoreThatCannotBeOpenedIsLeftAsItIs) {
    fs::path dir = root_ / "loop";
    fs::create_directories(dir);
    // The link points at itself, so opening it fails with "Too many levels of symbolic links"
    // whoever runs the test, root included.
    fs::create_symlink("prefs.json", dir / "prefs.json");
    // An ordinary Open clears a leftover temporary file away; after a failed one even this must
    // stay.
    WriteText(dir / "prefs.json.tmp", "{}");
    std::string error;
    EXPECT_FALSE(Prefs::Open(dir.string(), &error));
    EXPECT_EQ(error, (dir / "prefs.json").string() +
                         ": cannot open the file: Too many levels of symbolic links; the store is left as it "
                         "is and nothing is saved");
    Prefs::SetInt("coin", 50);
    // A failed save writes to stderr; capturing it keeps the expected message out of the test's
    // output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefs::Save());
    testing::internal::GetCapturedStderr();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.tmp"}))
        << "nothing set aside or written";
    // The name alone would not show whether a save had replaced the link by a regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "prefs.json"));
}

// The same for a store of another owner (mode 0600), opened as the player: a child process that, run as
// root, first becomes nobody.
TEST_F(Storage, AStoreOfAnotherOwnerIsNotSetAside) {
    fs::path dir = root_ / "owned";
    Prefs::Open(dir.string());
    Prefs::SetString("data", R"({"level":5,"coin":280})");
    ASSERT_TRUE(Prefs::Save());
    std::string before = ReadText(dir / "prefs.json");
    fs::permissions(dir / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
    // The folders are opened to everyone so that the child can reach the file and could even
    // rename it. Only the file's own mode then keeps it out, which is the case under test.
    fs::permissions(root_, fs::perms::all);
    fs::permissions(dir, fs::perms::all);
    // The change of user cannot be taken back, so it happens in a child. The child leaves through
    // _exit, which skips the fixture's TearDown and the exit handlers that belong to the parent.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::error_code failed;
        // Root is not held back by file modes, so it has to become another user. An ordinary user
        // owns the file and cannot change identity, so taking away all permissions gives the same
        // refusal.
        if (geteuid() != 0)
            fs::permissions(dir / "prefs.json", fs::perms::none, failed);
        else if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        testsupport::TestWorld inner;
        std::string error;
        bool opened = Prefs::Open(dir.string(), &error);
        bool told = error.find("Permission denied; the store is left as it is") != std::string::npos;
        // The first thing to go wrong decides the code, and Save is tried only when Open has
        // refused with the right message. The parent's check spells out what each code means.
        _exit(opened ? 1 : !told ? 2 : Prefs::Save() ? 4 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened, 2: not told, 3: cannot become nobody, 4: saved";
    // In the branch without root the child took away all permissions, and the parent could not
    // read the file back without restoring them.
    fs::permissions(dir / "prefs.json", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(dir / "prefs.json"), before);
    EXPECT_TRUE(SetAsideFiles(dir).empty());
}

// One bad byte costs at most the last save: the one before it is kept beside it and read in its place.
TEST_F(Storage, AnUnreadableStoreFallsBackToThePreviousSave) {
    fs::path dir = root_ / "previous";
    Prefs::Open(dir.string());
    Prefs::SetInt("coin", 280);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(fs::exists(dir / "prefs.json.previous")) << "no save before the first";
    Prefs::SetInt("coin", 300);
    ASSERT_TRUE(Prefs::Save());
    // The saves hold 280, 300 and 320 in turn, so the main file has 320 and the one beside it 300.
    Prefs::SetInt("coin", 320);
    ASSERT_TRUE(Prefs::Save());
    std::string previous = ReadText(dir / "prefs.json.previous");
    EXPECT_NE(previous.find(R"("coin":{"type":"int","value":300})"), std::string::npos) << previous;

    std::string text = ReadText(dir / "prefs.json");
    // A raw control character is allowed nowhere in JSON, neither inside a string nor between
    // tokens, so the file fails to parse wherever its middle falls.
    text[text.size() / 2] = '\x01';
    WriteText(dir / "prefs.json", text);
    engine::Log::TakeRecent();
    Restart(dir);
    EXPECT_EQ(Prefs::GetInt("coin"), 300);
    std::vector<std::string> lines = engine::Log::TakeRecent();
    // The damage and the fallback are told together in one line, not as two messages.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("set aside as"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("read the previous save " + (dir / "prefs.json.previous").string() + " instead"),
              std::string::npos)
        << lines[0];
    ASSERT_EQ(SetAsideFiles(dir).size(), 1u);
    EXPECT_EQ(ReadText(SetAsideFiles(dir)[0]), text) << "the bad file is kept as it was";

    // The next save is whole again and keeps the good one it read beside it.
    Prefs::SetInt("coin", 310);
    ASSERT_TRUE(Prefs::Save());
    // Two saves are needed to see the chain working again: the second moves 310 into the previous
    // file and leaves 330 in the main one.
    Prefs::SetInt("coin", 330);
    ASSERT_TRUE(Prefs::Save());
    Restart(dir);
    EXPECT_EQ(Prefs::GetInt("coin"), 330);
    EXPECT_NE(ReadText(dir / "prefs.json.previous").find(R"("value":310)"), std::string::npos);

    // With no previous save either, the storage starts empty, as before.
    WriteText(dir / "prefs.json", "{");
    // Now both files are broken, so there is nothing to fall back to.
    WriteText(dir / "prefs.json.previous", "}");
    engine::Log::TakeRecent();
    Restart(dir);
    EXPECT_TRUE(Prefs::Keys().empty());
    lines = engine::Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("starting with empty storage"), std::string::npos) << lines[0];
}

// A reader beside the running game changes nothing: not a bad file, not a temporary one; it cannot save.
TEST_F(Storage, OpenToReadChangesNothing) {
    fs::path dir = root_ / "read";
    fs::create_directories(dir);
    WriteText(dir / "prefs.json", "{");
    WriteText(dir / "prefs.json.previous", R"({"coin":{"type":"int","value":7}})");
    WriteText(dir / "prefs.json.tmp", "{}");
    // The bad main file is passed over and the value comes from the previous save, as in an
    // ordinary Open, but without setting anything aside or removing the temporary file.
    EXPECT_TRUE(Prefs::OpenToRead(dir.string()));
    EXPECT_EQ(Prefs::GetInt("coin"), 7);
    EXPECT_TRUE(SetAsideFiles(dir).empty());
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefs::Save());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadText(dir / "prefs.json"), "{");
    // A missing folder counts as an empty store and not as an error.
    EXPECT_TRUE(Prefs::OpenToRead((root_ / "none").string()));
    EXPECT_FALSE(fs::exists(root_ / "none")) << "no folder made";
}

TEST_F(Storage, AFailedSaveIsCountedAndToldEvenWithTheLogQuiet) {
    fs::path dir = root_ / "blocked";
    // The store is opened before the obstacle is put in place, because Open itself clears away a
    // leftover temporary file.
    Prefs::Open(dir.string());
    // A folder where the temporary file goes cannot be written over.
    fs::create_directories(dir / "prefs.json.tmp" / "inside");
    Prefs::SetInt("coin", 3);
    // Capturing starts right before the save, so the text holds what this one failure printed and
    // nothing else.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prefs::Save());
    std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Prefs::FailedSaves(), 1);
    EXPECT_NE(told.find("prefs.json.tmp: cannot write"), std::string::npos) << told;
    // Exact equality means that stderr gets the remembered failure as a single line, once.
    EXPECT_EQ(told, Prefs::LastSaveFailure() + "\n");
}

TEST_F(Storage, DefaultDataDirFollowsXdgDataHome) {
    // Copies the text, since the pointer from getenv may no longer be valid after setenv. The
    // optional keeps "unset" apart from "set but empty", which need different handling when
    // restoring.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    std::optional<std::string> xdg = saved("XDG_DATA_HOME");
    std::optional<std::string> home = saved("HOME");

    // HOME gets a made-up value too, so the fallback paths below do not depend on who runs the
    // test.
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(Prefs::DefaultDataDir(), "/data/xdg/floorfall");
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/floorfall");
    setenv("XDG_DATA_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/floorfall");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Prefs::DefaultDataDir(), "/home/player/.local/share/floorfall");

    // A variable that was not set before must be removed again, not left behind as an empty one.
    auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    // The environment is shared by the whole process. The checks above are all EXPECT, which do
    // not leave the function, so a failed one still gets here.
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}
