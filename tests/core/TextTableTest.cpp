// The game's own texts: the table files' reader, the locale the system names, and how a run falls back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Locale.h"
#include "core/TextTable.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

using core::Locale;
using core::TextTable;

// Checks how table text is read, which locale the environment names and which text a run then
// shows. Reading does not stop at a bad line: it adds a message with the file name and row, leaves
// that line out and goes on with the rest. The first test gives Read single lines and then a whole
// text, the locale tests pass in values and then look at the environment of the test run itself,
// and the fixture writes table files for Use, whose tables Line and Numbered read afterwards. The
// last test reads the shipped tables.
TEST(TextTable, KeepsGoodLinesAndReportsEachBadOneByRow) {
    const std::string kLongLine = "claim = " + std::string(121, 'x');
    struct Case {
        const char* line;
        const char* problem; // "" for a good line
    };
    // The 121 letters of `kLongLine` are one byte over the limit. The string must outlive this
    // array, which keeps only a pointer to its characters.
    const Case cases[] = {
        {"tutorial = Drag it", ""},
        {"  caption.boss=Big one  ", ""},
        {"# a comment = not a line", ""},
        {"", ""},
        {"tutorial Drag it", "t.txt:1: no '=' between a key and its text"},
        {"= Drag it", "t.txt:1: no key before '='"},
        {"tutorail = Drag it", "t.txt:1: unknown key 'tutorail' (did you mean 'tutorial'?)"},
        {"caption.boss =", "t.txt:1: key 'caption.boss' has no text"},
        {kLongLine.c_str(), "t.txt:1: the text of 'claim' is longer than 120 bytes"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        TextTable table = TextTable::Read(c.line, "t.txt", problems);
        bool good = *c.problem == '\0';
        EXPECT_EQ(problems, good ? std::vector<std::string>{} : std::vector<std::string>{c.problem})
            << c.line;
        // A comment and an empty line are good too but add no entry, so only the remaining good
        // lines give a size of 1.
        EXPECT_EQ(table.size(), good && *c.line != '#' && *c.line != '\0' ? 1u : 0u) << c.line;
    }

    std::vector<std::string> problems;
    // Comment and blank rows are counted, so the second `level` is on row 4 and the first on row
    // 2.
    TextTable table = TextTable::Read("# texts\nlevel = Level {n}\n\nlevel = Stage {n}\nclaim = Get {n}X\r\n",
                                      "en.txt", problems);
    EXPECT_EQ(problems, std::vector<std::string>{"en.txt:4: key 'level' given again (first on row 2)"});
    ASSERT_NE(table.Find("level"), nullptr);
    EXPECT_EQ(*table.Find("level"), "Level {n}") << "the first stands";
    ASSERT_NE(table.Find("claim"), nullptr);
    EXPECT_EQ(*table.Find("claim"), "Get {n}X") << "a carriage return is no part of the text";
}

TEST(TextTable, TheLocaleIsTheFirstOfLcAllLcMessagesAndLangThatIsSet) {
    struct Case {
        // A null pointer stands for a variable that is not set, and an empty value is passed over
        // in the same way.
        const char *lcAll, *lcMessages, *lang;
        Locale locale;
    };
    // The first value that is set decides, even when it names no language: "C" in `lcAll` gives
    // None although both others say Chinese. A language without a table of its own, such as
    // French, gives English.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Locale::None},
        {"", "", "", Locale::None},
        {nullptr, nullptr, "C", Locale::None},
        {nullptr, nullptr, "C.UTF-8", Locale::None},
        {nullptr, nullptr, "POSIX", Locale::None},
        {nullptr, nullptr, "zh_CN.UTF-8", Locale::Chinese},
        {nullptr, nullptr, "zh", Locale::Chinese},
        {nullptr, nullptr, "zh-TW", Locale::Chinese}, // as a browser's language reads
        {nullptr, nullptr, "en_GB.UTF-8", Locale::English},
        {nullptr, nullptr, "fr_FR@euro", Locale::English},
        {nullptr, "zh_CN.UTF-8", "en_US.UTF-8", Locale::Chinese},
        {"C", "zh_CN.UTF-8", "zh_CN.UTF-8", Locale::None},
        {"", "en_US.UTF-8", "zh_CN.UTF-8", Locale::English},
    };
    // The dashes stand in for null pointers, which must not be streamed as text.
    for (const Case& c : cases)
        EXPECT_EQ(core::LocaleFromEnvironment(c.lcAll, c.lcMessages, c.lang), c.locale)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(TextTable, TheTestsRunWithoutALocaleWhateverTheMachineHas) {
    // Whatever starts the tests has to leave these two unset and set LANG to C.UTF-8; run with
    // other values, the program fails here.
    for (const char* name : {"LC_ALL", "LC_MESSAGES"})
        EXPECT_EQ(std::getenv(name), nullptr) << name;
    ASSERT_NE(std::getenv("LANG"), nullptr);
    EXPECT_STREQ(std::getenv("LANG"), "C.UTF-8");
    EXPECT_EQ(core::SystemLocale(), Locale::None);
}

class TextTableRun : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    testsupport::TempDir temp_{"texts"};
    // Initialised from `temp_`, so it has to be declared after it.
    std::filesystem::path dir_ = temp_.path();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before Use reads it.
    void Write(const char* name, const char* text) { std::ofstream(dir_ / name) << text; }
};

TEST_F(TextTableRun, ABadLineOrAMissingFileFallsBackToEnglishThenToTheFirstTexts) {
    Write("en.txt", "level = Level {n}\ntutorial = Drag your hero\ncaption.boss = Beware\n");
    // Only the first row is good: the second has no '=' and the third misspells its key.
    Write("zh.txt", "level = 第 {n} 关\ntutorial\ncaption.bos = 首领\n");
    std::vector<std::string> problems;
    TextTable::Use(Locale::Chinese, dir_.string(), problems);
    std::string zh = (dir_ / "zh.txt").string();
    EXPECT_EQ(problems, (std::vector<std::string>{
                            zh + ":2: no '=' between a key and its text",
                            zh + ":3: unknown key 'caption.bos' (did you mean 'caption.boss'?)"}));
    // The last argument is the text to show when the tables give none; here the Chinese line is
    // found and {n} becomes 12.
    EXPECT_EQ(TextTable::Numbered("level", 12, "关卡------ 12"), "第 12 关");
    EXPECT_EQ(TextTable::Line("tutorial"), "Drag your hero") << "the bad line's key reads the English one";
    EXPECT_EQ(TextTable::Line("caption.boss"), "Beware");
    EXPECT_EQ(TextTable::Numbered("claim", 3, "获取 3X"), "获取 3X") << "in no table: as it always was";
    EXPECT_EQ(TextTable::Line("caption.key"), "") << "a caption in no table is not shown";

    problems.clear();
    std::filesystem::remove(dir_ / "zh.txt");
    TextTable::Use(Locale::Chinese, dir_.string(), problems);
    ASSERT_EQ(problems.size(), 1u);
    // A position of 0 means the message starts with this text; what follows "cannot open" is left
    // open.
    EXPECT_EQ(problems[0].rfind(zh + ": cannot open", 0), 0u) << problems[0];
    // The Chinese line from the first Use is gone, and the English table comes before the caller's
    // own text.
    EXPECT_EQ(TextTable::Numbered("level", 2, "关卡------ 2"), "Level 2");

    problems.clear();
    // Without a locale the two readers part ways: Numbered keeps the caller's text even though
    // en.txt has the key, while Line, which is given no text to fall back on, still reads the
    // English table.
    TextTable::Use(Locale::None, dir_.string(), problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(TextTable::Numbered("level", 2, "关卡------ 2"), "关卡------ 2") << "no locale";
    EXPECT_EQ(TextTable::Line("tutorial"), "Drag your hero") << "a caption reads the English line";
}

TEST(TextTable, TheShippedTablesGiveEveryKeyWithoutAFault) {
    for (const char* name : {"en.txt", "zh.txt"}) {
        std::string path = testsupport::SourceDataFolder() + "/text/" + name;
        std::ifstream file(path);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> problems;
        TextTable table = TextTable::Read(text, name, problems);
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
        // A file that could not be opened reads as empty text without any problem, and shows up
        // here by its lacking keys.
        for (const std::string& key : TextTable::Keys())
            EXPECT_NE(table.Find(key), nullptr) << name << " lacks " << key;
    }
}

} // namespace
