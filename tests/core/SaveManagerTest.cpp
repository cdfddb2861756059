// The saved record under "data": its exact text, and what Load does with a missing, partial or bad one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/GameData.h"
#include "core/SaveManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

class SavedData : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    std::optional<testsupport::TempDir> temp_;
    void SetUp() override {
        // A folder of its own each time, so tests run side by side never share a save.
        temp_.emplace("save");
        dir = temp_->path();
        engine::Prefs::Open(dir.string());
        // Drops lines logged earlier, so that the tests can count exactly the lines their own
        // loads produce.
        engine::Log::TakeRecent();
    }
    void TearDown() override { temp_.reset(); }

    // Each field differs from a default record, which is all zeros and false, so a member that
    // fails to be saved or read back shows up in ExpectSame.
    static GameData Sample() {
        GameData data;
        data.level = 73;
        data.levelLoop = 120;
        data.coin = 4500;
        data.retryButton = true;
        data.vibration = true;
        data.setABVarient = true;
        data.aBVarient = ABVarient::Test4_A;
        return data;
    }
    // Compares member by member. A member added to GameData needs a line here and a non-default
    // value in Sample, or its loss would go unnoticed.
    static void ExpectSame(const GameData& a, const GameData& b) {
        EXPECT_EQ(a.level, b.level);
        EXPECT_EQ(a.levelLoop, b.levelLoop);
        EXPECT_EQ(a.coin, b.coin);
        EXPECT_EQ(a.retryButton, b.retryButton);
        EXPECT_EQ(a.vibration, b.vibration);
        EXPECT_EQ(a.setABVarient, b.setABVarient);
        EXPECT_EQ(a.aBVarient, b.aBVarient);
    }

    fs::path dir;
};

// Pins the stored format: members in this order, no spaces, flags as words and the variant as a
// number. A change in the writer that alters the text fails here even if Load could still read it.
TEST_F(SavedData, DefaultRecordIsStoredAsCompactOrderedText) {
    GameData data;
    SaveManager::Save(data);
    EXPECT_EQ(engine::Prefs::GetString("data"),
              "{\"level\":0,\"levelLoop\":0,\"coin\":0,\"retryButton\":false,"
              "\"vibration\":false,\"setABVarient\":false,\"aBVarient\":0}");
}

// With nothing stored, Load leaves the record in memory as it is and also writes it out. Reopening
// the same folder and loading into a default record proves that the write happened.
TEST_F(SavedData, LoadWithoutStoredRecordStoresTheValuesInMemory) {
    GameData data = Sample();
    SaveManager::Load(data);
    ExpectSame(data, Sample());
    engine::Prefs::Open(dir.string()); // it reached the disk, not only the memory of the storage
    GameData reread;
    SaveManager::Load(reread);
    ExpectSame(reread, Sample());
}

// The text lacks coin and the flags, so those keep the Sample values, and its unknown member does
// no harm.
TEST_F(SavedData, MembersMissingFromTheTextKeepTheirValues) {
    engine::Prefs::SetString("data", "{\"level\":5,\"levelLoop\":9,\"unknown\":3,\"aBVarient\":1}");
    GameData data = Sample();
    // Set to the other variant first, so that finding Test4_A afterwards can come just from the
    // text.
    data.aBVarient = ABVarient::Test4_Control;
    SaveManager::Load(data);
    EXPECT_EQ(data.level, 5);
    EXPECT_EQ(data.levelLoop, 9);
    EXPECT_EQ(data.coin, 4500);
    EXPECT_TRUE(data.retryButton);
    EXPECT_EQ(data.aBVarient, ABVarient::Test4_A);
}

// DeleteAll empties the storage in memory, so the values found after Open must have been read from
// the file.
TEST_F(SavedData, SavedRecordSurvivesRestart) {
    GameData data = Sample();
    SaveManager::Save(data);
    engine::Prefs::DeleteAll(); // memory only: the file still holds the record
    engine::Prefs::Open(dir.string());
    GameData restored;
    SaveManager::Load(restored);
    ExpectSame(restored, Sample());
}

// None of these texts is a JSON object. Load must leave the record in memory alone, log one line
// naming the key and leave the stored text as it was, so that a bad save is not overwritten by the
// mere act of loading.
TEST_F(SavedData, UnreadableRecordIsReportedOnceAndKeptAsStored) {
    for (const std::string bad : {"not json at all", "[1,2,3]", "42", ""}) {
        SCOPED_TRACE(bad);
        engine::Prefs::SetString("data", bad);
        GameData data = Sample();
        SaveManager::Load(data);
        ExpectSame(data, Sample());
        // Taking the lines also empties the log, so each round starts from none and must find
        // exactly one.
        auto lines = engine::Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("\"data\""), std::string::npos) << lines[0];
        EXPECT_EQ(engine::Prefs::GetString("data"), bad);
        // The next save replaces "data"; the unreadable text stays set aside.
        SaveManager::Save(data);
        EXPECT_EQ(engine::Prefs::GetString("data.unreadable"), bad);
    }
}

// Level, loop and coins go back to zero, while the player's settings and the assigned variant
// survive a reset.
TEST_F(SavedData, ResetGameDataClearsProgressOnly) {
    GameData data;
    data.level = 3;
    data.levelLoop = 8;
    data.coin = 90;
    data.retryButton = data.vibration = data.setABVarient = true;
    data.aBVarient = ABVarient::Test4_A;
    data.ResetGameData();
    EXPECT_EQ(data.level + data.levelLoop + data.coin, 0);
    EXPECT_TRUE(data.retryButton && data.vibration && data.setABVarient);
    EXPECT_EQ(data.aBVarient, ABVarient::Test4_A);
}

} // namespace

// Shares the SavedData fixture although it stands outside the unnamed namespace; the names in
// there stay visible to the rest of the file.
TEST_F(SavedData, CountersOutOfRangeAreReadAsTheNearestSoundValueWithOneLine) {
    struct Case {
        const char* text;
        int level, levelLoop, coin;
    };
    // Level and levelLoop stop at 2147483646, one below the largest int, while coin may use the
    // full range. The value 18446744073709551615 does not fit a signed 64-bit integer; wrapped
    // around it would be -1 and read as 0, so the expected 2147483646 shows that it is taken as
    // too large.
    const Case cases[] = {
        {R"({"level":3,"levelLoop":2147483647,"coin":5})", 3, 2147483646, 5},
        {R"({"level":-4,"levelLoop":99999999999,"coin":-1})", 0, 2147483646, 0},
        {R"({"level":18446744073709551615,"levelLoop":-99999999999,"coin":2147483647})", 2147483646, 0,
         2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::Prefs::SetString("data", c.text);
        GameData data = Sample();
        SaveManager::Load(data);
        EXPECT_EQ(data.level, c.level);
        EXPECT_EQ(data.levelLoop, c.levelLoop);
        EXPECT_EQ(data.coin, c.coin);
        EXPECT_TRUE(data.retryButton) << "the other members are read as stored";
        auto lines = engine::Log::TakeRecent();
        // The second case has three bad counters and still gives a single line: problems are
        // gathered per load, not logged one by one.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("out of range"), std::string::npos) << lines[0];
        // The separate check must also object to a text that Load had to correct.
        EXPECT_NE(SaveManager::Unsound(c.text), "");
    }
    // At the top a counter stays there.
    EXPECT_EQ(GameData::CountUp(GameData::kCounterMax), GameData::kCounterMax);
    EXPECT_EQ(GameData::CountUp(41), 42);
}

// Unsound returns an empty text for a sound record, and a partial record counts as sound. It is
// stricter than Load about names: a member it does not know is a problem, and names are
// case-sensitive, so 'levelloop' is not levelLoop.
TEST_F(SavedData, UnsoundNamesWhatIsWrongWithARecord) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"level":5,"levelLoop":9,"coin":0,"retryButton":true,"vibration":true,"setABVarient":true,"aBVarient":1})",
         ""},
        {R"({"level":5})", ""},
        {"oops", "not JSON"},
        {"[1]", "not a JSON object"},
        {R"({"levelloop":5})", "the record has no member 'levelloop'"},
        {R"({"coin":"lots"})", "'coin' cannot hold \"lots\""},
        {R"({"vibration":1})", "'vibration' cannot hold 1"},
        {R"({"aBVarient":7})", "'aBVarient' is 7, not 0 or 1"},
        {R"({"levelLoop":2147483647})", "levelLoop 2147483647 out of range"},
    };
    for (const Case& c : cases) {
        std::string problem = SaveManager::Unsound(c.text);
        // An empty expectation is compared whole, since a prefix of length zero would match any
        // problem. The others check just the beginning, which leaves the message free to add
        // detail after it.
        if (*c.problem == 0)
            EXPECT_EQ(problem, "") << c.text;
        else
            EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem)
                << c.text << " -> " << problem;
    }
}

// A value of the wrong kind is converted where it can be: "3" gives 3 and 0 gives false. One with
// no sensible reading, such as [1], leaves the value in memory, here 73. A variant is held to
// 0..1, so 7 becomes 1 and -2 becomes 0. In the last case level is reported before aBVarient
// although the text has them the other way round.
TEST_F(SavedData, MembersOfTheWrongKindTakeTheNearestSoundValueAndTheTextIsKept) {
    struct Case {
        const char* text;
        int level, levelLoop, coin;
        bool vibration;
        ABVarient variant;
        const char* says;
    };
    // Sample() holds level 73, levelLoop 120, coin 4500, vibration on, variant A.
    const Case cases[] = {
        {R"({"level":"3"})", 3, 120, 4500, true, ABVarient::Test4_A,
         R"(level "3" of the wrong kind, read as 3)"},
        {R"({"level":3.0})", 3, 120, 4500, true, ABVarient::Test4_A,
         "level 3.0 of the wrong kind, read as 3"},
        {R"({"coin":3000000000})", 73, 120, 2147483647, true, ABVarient::Test4_A,
         "coin 3000000000 out of range, read as 2147483647"},
        {R"({"vibration":0})", 73, 120, 4500, false, ABVarient::Test4_A,
         "vibration 0 of the wrong kind, read as false"},
        {R"({"levelLoop":-4})", 73, 0, 4500, true, ABVarient::Test4_A,
         "levelLoop -4 out of range, read as 0"},
        {R"({"aBVarient":7})", 73, 120, 4500, true, ABVarient::Test4_A,
         "aBVarient 7 out of range, read as 1"},
        {R"({"aBVarient":-2,"level":[1]})", 73, 120, 4500, true, ABVarient::Test4_Control,
         "level [1] of the wrong kind, read as 73; aBVarient -2 out of range, read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removes what the previous case set aside, so the last check of the round cannot pass on
        // an old copy.
        engine::Prefs::DeleteKey("data.unreadable");
        engine::Prefs::SetString("data", c.text);
        GameData data = Sample();
        SaveManager::Load(data);
        EXPECT_EQ(data.level, c.level);
        EXPECT_EQ(data.levelLoop, c.levelLoop);
        EXPECT_EQ(data.coin, c.coin);
        EXPECT_EQ(data.vibration, c.vibration);
        EXPECT_EQ(data.aBVarient, c.variant);
        auto lines = engine::Log::TakeRecent();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        // The original text is already set aside by Load, with no Save in between, because the
        // corrected record no longer says what was stored.
        EXPECT_EQ(engine::Prefs::GetString("data.unreadable"), c.text);
    }
}

// 200000 nested arrays would exhaust the stack of a parser that recurses without a limit. The text
// has to be refused at the depth limit and handled like any unreadable record: values kept, one
// line, text set aside.
TEST_F(SavedData, ARecordStoredAsANumberOrNestedTooDeepIsKeptAsideWithOneLine) {
    std::string deep = R"({"level":)" + std::string(200000, '[') + std::string(200000, ']') + R"(,"b":1})";
    engine::Prefs::SetString("data", deep);
    GameData data = Sample();
    SaveManager::Load(data);
    ExpectSame(data, Sample());
    auto lines = engine::Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("nested deeper than 64 levels"), std::string::npos) << lines[0];
    EXPECT_EQ(engine::Prefs::GetString("data.unreadable"), deep);
    EXPECT_NE(SaveManager::Unsound(deep).find("nested deeper"), std::string::npos);

    // Here the key holds an integer, not a text. It is set aside in text form as "5" and takes the
    // place of the deep record kept before.
    engine::Prefs::SetInt("data", 5);
    SaveManager::Load(data);
    ExpectSame(data, Sample());
    lines = engine::Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(engine::Prefs::GetString("data.unreadable"), "5");
}
