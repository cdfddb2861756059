// A/B tests: weighted draws kept for good, stale names and weightless tests give nothing.
#include "sdk/ABManager.h"

#include <fstream>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

using Corvane::ABGroup;
using Corvane::ABManager;
namespace Prefs = engine::Prefs;

// Runs the A/B manager on preferences kept in a temporary folder and on the groups loaded from the
// source data's ab_tests.json. SetUp opens the preferences before the manager is created, then
// fills its abGroups, which a test may use as they are or replace. A draw is watched from two
// sides: the variant handed back, and the AssignedGroup_ key with the test's name, which carries
// the choice from one request to the next.
class ABTests : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    testsupport::TempDir dir{"ab"};
    ABManager* manager = nullptr;

    void SetUp() override {
        Prefs::Open(dir.str());
        manager = engine::CreateObject("ABManager")->AddComponent<ABManager>();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with
        // groups that did not load.
        ASSERT_TRUE(Corvane::LoadABGroups(testsupport::SourceDataFolder() + "/ab_tests.json",
                                          &manager->abGroups, &error))
            << error;
    }
};

TEST_F(ABTests, WeightsOneAndThreeGiveTheFirstToAQuarterOfFreshInstallations) {
    // A fixed seed gives the same draws on every run. Of 2000 draws about 500 should be the first
    // variant, and the tolerance of 0.03 lets 440 to 560 pass, roughly three standard deviations
    // to either side.
    engine::Random::InitState(2026);
    int first = 0;
    const int installations = 2000;
    for (int i = 0; i < installations; ++i) {
        // Forgetting the stored choice is what makes this a fresh installation; with the key left
        // in place, the first draw would come back 2000 times.
        Prefs::DeleteKey("AssignedGroup_StartCoins");
        const Corvane::ABVariant* variant = manager->GetCurrentABVariant("StartCoins");
        ASSERT_NE(variant, nullptr);
        first += variant->variantName == "Control";
    }
    EXPECT_NEAR(first / double(installations), 0.25, 0.03) << first << " of " << installations;
}

TEST_F(ABTests, AnAssignmentStaysAndAStaleNameGivesNothing) {
    const Corvane::ABVariant* drawn = manager->GetCurrentABVariant("StartCoins");
    ASSERT_NE(drawn, nullptr);
    std::string name = drawn->variantName;
    EXPECT_EQ(Prefs::GetString("AssignedGroup_StartCoins"), name);
    // The weights are turned against the stored choice: the drawn variant gets 0 and the others 5,
    // so a second draw could not give the same name. This works on the first group of the file,
    // which has to be StartCoins.
    for (auto& variant : manager->abGroups[0].abVariants)
        variant.variantProbability = variant.variantName == name ? 0 : 5;
    ASSERT_NE(manager->GetCurrentABVariant("StartCoins"), nullptr);
    EXPECT_EQ(manager->GetCurrentABVariant("StartCoins")->variantName, name)
        << "no new draw, new weights or not";

    // A stored name that no variant bears still counts as an assignment. Null comes back, the key
    // keeps its text, and the second request shows that the first did not clear the way for a new
    // draw.
    Prefs::SetString("AssignedGroup_HintDelay", "Retired");
    EXPECT_EQ(manager->GetCurrentABVariant("HintDelay"), nullptr);
    EXPECT_EQ(manager->GetCurrentABVariant("HintDelay"), nullptr) << "nothing on every later request";
    EXPECT_EQ(Prefs::GetString("AssignedGroup_HintDelay"), "Retired");
    EXPECT_EQ(manager->GetCurrentABVariant("startcoins"), nullptr) << "names match exactly";
}

TEST_F(ABTests, ATestWithNoWeightToDrawGivesNothingWithOneLine) {
    manager->abGroups = {{"Empty", {}}, {"Zeros", {{"A", 0, ""}, {"B", 0, ""}}}};
    // Empties the log, so that the one line counted for each name comes from its own request.
    engine::Log::TakeRecent();
    for (const char* name : {"Empty", "Zeros"}) {
        EXPECT_EQ(manager->GetCurrentABVariant(name), nullptr) << name;
        EXPECT_EQ(engine::Log::TakeRecent().size(), 1u) << name;
        EXPECT_FALSE(Prefs::HasKey(std::string("AssignedGroup_") + name));
    }
}

TEST_F(ABTests, ABadTestsFileIsNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"abGroups": [{"ABGroupName": "T", "abVariants": [{"variantName": "A", "variantProbability": -1}]}]})",
         "T: every variant needs a name and a weight of 0 or more"},
        {R"({"abGroups": [{"ABGroupName": "T", "abVariants": [{"variantName": "A", "variantProbability": 20000}]}]})",
         "T: weights add up to 20000, more than 10000"},
        {R"({"tests": []})", "expected {\"abGroups\": [tests with ABGroupName and abVariants]}"},
    };
    for (const Case& c : cases) {
        std::string path = (dir.path() / "ab.json").string();
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before LoadABGroups opens the file. Each case overwrites the one before.
        std::ofstream(path) << c.text;
        std::vector<ABGroup> groups;
        std::string error;
        EXPECT_FALSE(Corvane::LoadABGroups(path, &groups, &error));
        EXPECT_EQ(error, path + ": " + c.error);
    }
}

} // namespace
