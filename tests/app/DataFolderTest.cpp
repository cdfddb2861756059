// Where the game's own data is read from: the app decides, content only reads what it is handed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/DataFolder.h"
#include "content/Game.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

// Puts FLOORFALL_DATA back as the test found it.
class DataFolder : public ::testing::Test {
  protected:
    // The value is copied into a string of the test's own, because the pointer getenv returns may
    // no longer hold after a setenv or unsetenv.
    void SetUp() override {
        if (const char* value = std::getenv("FLOORFALL_DATA")) saved_ = value;
        // Kept apart from saved_, so that a variable that was set but empty is put back as empty
        // and not removed.
        had_ = std::getenv("FLOORFALL_DATA") != nullptr;
    }
    void TearDown() override {
        if (had_)
            ::setenv("FLOORFALL_DATA", saved_.c_str(), 1);
        else
            ::unsetenv("FLOORFALL_DATA");
    }

  private:
    std::string saved_;
    bool had_ = false;
};

TEST_F(DataFolder, TheAppReadsTheSourceDataUnlessTheEnvironmentNamesAnother) {
    ::unsetenv("FLOORFALL_DATA");
    EXPECT_TRUE(std::filesystem::equivalent(app::GameDataFolder(), testsupport::SourceDataFolder()));
    ::setenv("FLOORFALL_DATA", "", 1);
    // An empty value counts the same as an unset one.
    EXPECT_TRUE(std::filesystem::equivalent(app::GameDataFolder(), testsupport::SourceDataFolder()));
    ::setenv("FLOORFALL_DATA", "/opt/floorfall/data", 1);
    // Compared as text: this folder need not exist, and equivalent() reports an error for paths
    // that don't.
    EXPECT_EQ(app::GameDataFolder(), "/opt/floorfall/data");
}

TEST_F(DataFolder, ContentRefusesToGuessAFolder) {
    testsupport::TestWorld world;
    std::string error;
    // The call has to return false and give its reason in error.
    EXPECT_FALSE(content::StartGame({"", ""}, error));
    EXPECT_EQ(error, "no data folder to read the level lists from");
}

} // namespace
