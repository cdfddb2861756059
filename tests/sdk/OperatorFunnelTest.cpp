// From play to the operator's figures: the game's level flow reports through the SDK layer, the hub
// writes the events log, and `floorfall report` reads the funnel and the revenue back from it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/ReportCommand.h"
#include "app/RunServices.h"
#include "core/EventManager.h"
#include "platform/engine/Json.h"
#include "platform/engine/Time.h"
#include "sdk/AdRevenueTracker.h"
#include "sdk/FirebaseController.h"
#include "sdk/SdkServices.h"
#include "tests/flow/FlowScenes.h"
#include "tests/support/SourceData.h"

namespace {

// The test drives level flow through the game's own events and reads the outcome only through the
// report command, so it covers the whole path from a raised event to a printed figure. The
// services write to the test's folder, and the report reads that same folder.
class OperatorFunnel : public flowtest::FlowScenes {
  protected:
    services::Services* hub = nullptr; // the world's
};

TEST_F(OperatorFunnel, PlayedLevelsAndPaidImpressionsReachTheReport) {
    std::string error;
    auto opened =
        services::Services::Open(dir.string(), testsupport::SourceDataFolder() + "/ads", {}, &error);
    ASSERT_TRUE(opened) << error;
    // The plain pointer is taken before the move, because opened is empty afterwards. The services
    // now belong to the run.
    hub = opened.get();
    app::UseRunServices(std::move(opened));
    engine::CreateObject("FirebaseController")->AddComponent<Vessly::FirebaseController>();
    Vessly::AdRevenueTracker::Initialize();
    // Level events raised before the controller has finished its half-second set-up are dropped,
    // so the first level must not load earlier than this.
    engine::Engine::StepSeconds(1);

    data.aBVarient = ABVarient::Test4_A;
    Load(levels.aVarientLevels[data.level]);
    engine::Engine::StepFrames(3);
    // Winning level 1 moves the flow on to level 2, which is then lost. That gives one completion
    // and one failure on two different levels.
    EventManager::GameOver.Raise(true);
    EventManager::WinGame.Raise();
    engine::Engine::StepFrames(3);
    EventManager::GameOver.Raise(false);
    EventManager::LoseGame.Raise();
    const std::string unit = hub->Settings().adsInterstitialUnit;
    // The paid impression is raised directly on the interstitial's event, so no advert has to be
    // shown. The single amount of 0.04 is then both the total and the whole impression count.
    hub->Ads().interstitial.revenuePaid.Raise(unit, {unit, "House", "", 0.04});
    engine::Engine::Step();

    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunReport({dir.string(), {}, true, ""}, in, out, err), 0) << err.str();
    nlohmann::ordered_json figures;
    ASSERT_TRUE(engine::Json::Parse(out.str(), &figures, &error)) << out.str();
    // Level 1 has one completion for one start, a rate of 1.0, and level 2 has none for one, a
    // rate of 0.0. The one player reached both levels, so the drop-off after the first is 0; the
    // last has no level after it and shows null.
    EXPECT_EQ(
        engine::Json::Dump(figures["levels"]),
        R"([{"level":"Level-0001","starts":1,"completions":1,"failures":0,"completionRate":1.0,"players":1,"dropOff":0},)"
        R"({"level":"Level-0002","starts":1,"completions":0,"failures":1,"completionRate":0.0,"players":1,"dropOff":null}])");
    EXPECT_EQ(figures["revenue"]["total"], 0.04);
    EXPECT_EQ(figures["revenue"]["impressions"], 1);
    EXPECT_EQ(figures["tornLines"], 0);
}

} // namespace
