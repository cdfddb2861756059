// The level lists: one name a line, comments and blanks skipped, a bad entry named by its line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/levels/LevelLists.h"
#include "tests/support/TestWorld.h"

namespace {

using Names = std::vector<std::string>;

// Each test gets its own fixture and so its own temporary directory. Within a test there is one
// list file, and every write replaces the previous text.
class LevelLists : public ::testing::Test {
  protected:
    std::string Write(const std::string& text) {
        std::string path = (dir_.path() / "list.txt").string();
        // The temporary stream closes the file at the end of the statement, before the path is
        // handed out for reading.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    testsupport::TempDir dir_{"lists"};
};

TEST_F(LevelLists, NamesInOrderWithoutCommentsOrBlanks) {
    // Mixes both line endings, an indented name, and a last line without a line feed. Cutting the
    // comment after control_002 leaves two spaces that must be trimmed too.
    std::string path = Write("# play order\r\ncontrol_001\n\n  control_002  # the second\r\ncontrol_003");
    Names names;
    std::string error;
    ASSERT_TRUE(content::ReadLevelList(path, names, error)) << error;
    EXPECT_EQ(names, (Names{"control_001", "control_002", "control_003"}));
}

TEST_F(LevelLists, BadListsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# nothing\n\n", ":1:1: the list names no level"},
        {"a_001\n../secret\n", ":2:1: '../secret' is not a level name"},
        {"a_001\n\nsub/a_002\n", ":3:1: 'sub/a_002' is not a level name"},
    };
    for (const Case& c : cases) {
        std::string path = Write(c.text);
        // Filled beforehand, so the check below also shows that a_001, valid and read before the
        // bad line, is not handed over.
        Names names = {"kept"};
        std::string error;
        EXPECT_FALSE(content::ReadLevelList(path, names, error)) << c.text;
        EXPECT_EQ(error, path + c.error);
        EXPECT_EQ(names, (Names{"kept"})) << "a refused list leaves the names alone";
    }
    std::string missing = (dir_.path() / "none.txt").string();
    Names names;
    std::string error;
    EXPECT_FALSE(content::ReadLevelList(missing, names, error));
    EXPECT_EQ(error, missing + ":1:1: cannot open the file: No such file or directory");
}

} // namespace
