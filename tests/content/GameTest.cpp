// The game's start: every listed level is read and checked before anything plays, and a level is built
// from the text checked then, whatever its file holds by the time the level loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/TowerManager.h"
#include "content/Game.h"
#include "content/Models.h"
#include "content/Templates.h"
#include "content/levels/LevelFile.h"
#include "flow/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ModelRegistry.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "sdk/SdkReporter.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_CurrencyPanel.h"

namespace {

namespace fs = std::filesystem;

// Starts the game on a data folder built in a temporary directory, so a test can spoil one file
// and see what the start makes of it. SetUp opens the preferences there and writes a good set of
// levels; a test then changes files before or after the start and reads the outcome from state the
// engine and content share, such as the model registry, the log and the loaded scene. Renewing the
// world resets what a start set up, so a test that starts repeatedly renews it, opens the
// preferences again and rewrites the data.
class Game : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::Open(dir_.str());
        MakeData();
    }

    // Two levels in the lists, both good.
    void MakeData() {
        // A test may call this again after spoiling a file. Clearing the folder drops what the
        // last case left, and copy_file would fail on a target that already exists.
        fs::remove_all(Data());
        fs::create_directories(Data() / "levels");
        fs::create_directories(Data() / "shop");
        const fs::path shipped = fs::path(FLOORFALL_SOURCE_DIR) / "data";
        fs::copy_file(shipped / "shop/tower_shop.json", Data() / "shop/tower_shop.json");
        fs::copy_file(shipped / "ab_tests.json", Data() / "ab_tests.json");
        Write("levels/control.txt", "two\nthree\n");
        // Level three stands in both lists, by its file name without the extension.
        Write("levels/a.txt", "three\n");
        Write("levels/two.csv", "Tower 0,Tower 1\nPlayer=10,Normal=4\n");
        Write("levels/three.csv", "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=4,Boss=30\n");
    }

    fs::path Data() const { return dir_.path() / "data"; }
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps "\n" as one byte on Windows too. The temporary stream closes at the
        // end of the statement, so the text is in the file before the game reads it.
        std::ofstream(Data() / name, std::ios::binary) << text;
    }
    bool Start(std::string& error) {
        content::GameOptions options;
        options.dataFolder = Data().string();
        return content::StartGame(options, error);
    }

    testsupport::TestWorld world_;
    testsupport::TempDir dir_{"game"};
};

TEST_F(Game, WhatAStartedGameSetsUpEndsWithItsWorld) {
    std::string error;
    ASSERT_TRUE(Start(error)) << error;
    content::Materials().accent->color = {1, 0, 0, 1}; // a level's theme
    // Holding this pointer keeps the old catalogue alive past the renewal. Otherwise the new one
    // could land at the same address and the inequality below would mean nothing.
    const std::shared_ptr<TowerPrefabData> catalogue = content::FloorCatalogue();
    EXPECT_EQ(Corvane::SdkReporter::resourceFolder(), Data().string());
    EXPECT_NE(engine::ModelRegistry::Shared().Find(content::kFigureModel), nullptr);

    world_.Renew();
    EXPECT_NE(content::Materials().accent->color.g, 0) << "the next run's accent is its own";
    EXPECT_NE(content::FloorCatalogue(), catalogue);
    EXPECT_EQ(Corvane::SdkReporter::resourceFolder(), "");
    EXPECT_EQ(engine::ModelRegistry::Shared().Find(content::kFigureModel), nullptr)
        << "models come with a start";
}

TEST_F(Game, RefusesToStartOnAListedLevelWithTheErrorOfItsCheck) {
    struct Case {
        const char* what;
        const char* text; // nullptr: no file at all
    };
    for (const Case& c : {Case{"an unknown key", "Tower 0,Tower 1\nPlayer=10,Dragon=4\n"},
                          Case{"a short line", "Tower 0,Tower 1\nPlayer=10\n"}, Case{"no file", nullptr}}) {
        world_.Renew();
        engine::Prefs::Open(dir_.str());
        MakeData();
        const fs::path path = Data() / "levels/three.csv";
        if (c.text)
            Write("levels/three.csv", c.text);
        else
            fs::remove(path);
        std::string error, expected;
        content::LevelLayout ignored;
        // The wanted message comes from the level loader itself, run on the same broken file, so
        // the test pins that the start hands it on unchanged.
        ASSERT_FALSE(content::LoadLevelFile(path.string(), ignored, expected)) << c.what;
        EXPECT_FALSE(Start(error)) << c.what;
        EXPECT_EQ(error, expected) << c.what;
        EXPECT_NE(error.find("three.csv:"), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(Game, ABadLineOfATextTableIsToldAndTheGameStartsOnTheOtherTexts) {
    fs::create_directories(Data() / "text");
    Write("text/en.txt", "level = Level {n}\nclaim = Get {n}X\n");
    // The second line has no '=', so the claim text is missing in Chinese while the level text
    // still loads.
    Write("text/zh.txt", "level = 第 {n} 关\nclaim 获取 {n}X\n");
    content::GameOptions options;
    options.dataFolder = Data().string();
    options.locale = core::Locale::Chinese;
    std::string error;
    // Drops earlier messages, so what is taken after the start was logged during it.
    engine::Log::TakeRecent();
    ASSERT_TRUE(content::StartGame(options, error)) << error;
    std::vector<std::string> log = engine::Log::TakeRecent();
    std::string told = (Data() / "text/zh.txt").string() + ":2: no '=' between a key and its text";
    EXPECT_NE(std::find(log.begin(), log.end(), told), log.end()) << "wanted in the log: " << told;
    EXPECT_EQ(UIManager::LevelCaption(4), "第 4 关");
    EXPECT_EQ(GG_UI_CurrencyPanel::ClaimCaption(3), "Get 3X") << "the bad line's key reads the English one";
}

TEST_F(Game, BuildsALevelFromTheTextCheckedAtTheStart) {
    std::string error;
    ASSERT_TRUE(Start(error)) << error;
    // This text has no tower columns, so reading the file again at load could not give the three
    // towers expected below.
    Write("levels/three.csv", "no longer a level");
    engine::SceneManager::LoadScene("three");
    engine::Engine::Step();
    EXPECT_EQ(engine::FindObjectsOfType<TowerManager>().size(), 3u) << "towers of the file as it was checked";
}

} // namespace
