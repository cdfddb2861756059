// Whole levels played through the command line's runner: a level file, a script, and the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "app/HeadlessRunner.h"
#include "content/Game.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "tests/support/BoundedRun.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"
#include "ui/GG_UI_CurrencyPanel.h"
#include "ui/GG_UI_ElementCaptions.h"

namespace {

using nlohmann::json;

// What one run of the command line's runner leaves behind. `dumps` holds one parsed document for
// each line it printed, `errors` the whole text of its error stream, and `status` its return
// value, -1 until a run has set it.
struct PlayRun {
    std::vector<json> dumps;
    std::string errors;
    int status = -1;
};

// Plays levels through the real runner with its streams held in memory. The option fields at the
// bottom are read at each call of `Play`, so a test sets `dev`, `mute` or `services` first, and a
// value stays until it is changed. The stored data lives under `dir`/data and outlasts a run: a
// second `Play` in the same test starts from what the first one saved, unless the test removes
// that folder in between.
class PlayThrough : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    // A stored record to start from, as a previous run would have left it.
    void StoreRecord(const std::string& text) {
        // The folder has to be the one `Play` passes as `dataDir`, or the run would start without
        // this record. The store stays open afterwards, so a test may add further keys with
        // `SetInt`, but must then call `Save` again itself.
        engine::Prefs::Open((dir / "data").string());
        engine::Prefs::SetString("data", text);
        // A failed ASSERT returns from this helper only: the calling test is marked as failed but
        // still runs on.
        ASSERT_TRUE(engine::Prefs::Save());
    }

    // Writes the level to disk, feeds the script from a string and collects both output streams.
    // The level file keeps the same name for each call, so a later call overwrites the earlier
    // level. An empty `scene` leaves the scene name in the options empty; the showcase and the SDK
    // demo pass theirs.
    PlayRun Play(const std::string& level, const std::string& script, const std::string& scene = "") {
        std::string levelPath = (dir / "level.csv").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the run opens it.
        std::ofstream(levelPath) << level;
        app::HeadlessOptions options;
        options.dataDir = (dir / "data").string();
        options.levelFile = levelPath;
        options.sceneName = scene;
        // With "-" the commands come from `in` instead of a file. That is why the error messages
        // expected further down start with "stdin:" and the script's line number.
        options.scriptFile = "-";
        options.mute = mute;
        options.dev = dev;
        options.services = services;
        options.locale = locale;
        // Every run here ends in game time, well within this.
        options.maxSeconds = 120;
        std::istringstream in(script);
        std::ostringstream out, err;
        // The runner calls this to start the game and hands over the options, so the lambda
        // captures nothing. Level file, scene and locale come from those options, while the game's
        // data comes from the source folder and not from the run's own data folder.
        auto start = [](const app::HeadlessOptions& o, std::string& error) {
            return content::StartGame(
                {testsupport::SourceDataFolder(), o.levelFile, o.sceneName, true, o.locale}, error);
        };
        PlayRun run;
        run.status = testsupport::RunBounded(options, start, in, out, err);
        run.errors = err.str();
        std::istringstream lines(out.str());
        // Each line printed must be one complete JSON document; `parse` throws on anything else,
        // which fails the test. A run that stops early just yields fewer dumps, so the tests
        // assert the count before they index into the vector.
        for (std::string line; std::getline(lines, line);)
            run.dumps.push_back(json::parse(line));
        return run;
    }

    bool mute = false;                        // --mute
    bool dev = false;                         // --dev
    std::vector<std::string> services;        // --service KEY=VALUE
    core::Locale locale = core::Locale::None; // --lang
    testsupport::TempDir temp{"play"};
    // Has to stay below `temp`: members are initialised in the order of declaration, and this one
    // is built from the temporary folder's path. A test may point it at a subfolder to give each
    // case its own level file and data.
    std::filesystem::path dir = temp.path();
};

// The sounds the dumps of a run recorded, in order: "hit", or "hit+2" for one two semitones higher.
std::vector<std::string> Heard(const PlayRun& run) {
    // Only sounds that some dump recorded can be found here, so a script has to end with a dump
    // for its last sounds to count.
    std::vector<std::string> heard;
    for (const json& dump : run.dumps)
        for (const json& event : dump["events"]) {
            // Events of other services, such as the progression events of the SDK demo, stand in
            // the same list.
            if (event["service"] != "sound") continue;
            std::string name = event["name"];
            if (event["params"].contains("pitch"))
                name += "+" + std::to_string(event["params"]["pitch"].get<int>());
            heard.push_back(name);
        }
    return heard;
}

// Whether `wanted` appear in `heard` in this order, others in between.
bool InOrder(const std::vector<std::string>& heard, const std::vector<std::string>& wanted) {
    // Takes the earliest match for each name and goes on behind it, which never spoils a later
    // match. Stepping past the match makes a repeated name need its own occurrence: two "boss_hit"
    // wanted are not met by one heard. An empty `wanted` is met by any list.
    auto at = heard.begin();
    for (const std::string& name : wanted) {
        at = std::find(at, heard.end(), name);
        if (at == heard.end()) return false;
        ++at;
    }
    return true;
}

// Puts single spaces between the names and gives "" for an empty list. Comparing two joined texts
// instead of two vectors makes a failure print as one readable line.
std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

// Floors count from the bottom. In the levels here the enemies of a floor stand from slot 1 on, so
// "Normal=4/Fat=6" puts the 4 in slot 1 and the 6 in slot 2, while upgrades, locks and keys are
// read from slot 0. The lookups on a const value do not create what is absent, so tower, floor and
// slot must exist in the dump. The reference points into `dump`, which has to outlive it.
const json& SlotOf(const json& dump, int tower, int floor, int slot) {
    return dump["towers"][tower]["floors"][floor]["slots"][slot];
}

// Waits for the towers to open and starts play.
const char* kStart = "wait 1\ntap PlayButton\n";

// A hero of 10 meets 4 + 6 = 10, and the tie wins: 10 + 10 = 20. At 60 frames a second, the drag's
// own frame and the 28 after it make 29, one short of the half second; the next makes 30, where
// the enemy in slot 2 falls. Another 29 reach frame 59, and the last one frame 60, where the enemy
// in slot 1 falls. The falls go from the back slot to the front.
TEST_F(PlayThrough, PlainWinWithEqualSumsPushesEachEnemyOffInTurn) {
    // drag-hero ends one frame after the release; the fight's moves began in that frame.
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n",
                       std::string(kStart) + "drag-hero 1 0 0\n"
                                             "frames 28\ndump\nframes 1\ndump\n"
                                             "frames 29\ndump\nframes 1\ndump\n"
                                             "wait 1.5\ndump\ntap GetButton\nframes 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 6u);
    EXPECT_FALSE(SlotOf(run.dumps[0], 1, 0, 2)["figure"].is_null())
        << "0.5 s less a frame: the 6 still stands";
    EXPECT_TRUE(SlotOf(run.dumps[1], 1, 0, 2)["figure"].is_null()) << "after 0.5 s the second enemy fell";
    EXPECT_FALSE(SlotOf(run.dumps[2], 1, 0, 1)["figure"].is_null()) << "the first still stands";
    EXPECT_TRUE(SlotOf(run.dumps[3], 1, 0, 1)["figure"].is_null()) << "after 1 s the first fell";
    EXPECT_EQ(run.dumps[3]["hero"]["healt"], 20);

    const json& won = run.dumps[4];
    EXPECT_EQ(won["state"], "GameManager_GameOverWin");
    EXPECT_TRUE(won["panels"]["win"]);
    EXPECT_EQ(won["record"]["levelLoop"], 0) << "the record changes only when the win is confirmed";

    const json& next = run.dumps[5];
    EXPECT_EQ(next["scene"], (dir / "level.csv").string()) << "the level file, not the list's scene";
    EXPECT_EQ(next["record"]["level"], 1);
    EXPECT_EQ(next["record"]["levelLoop"], 1);
    // The label shows `levelLoop` plus one, so the counter's 1 reads as level 2.
    EXPECT_EQ(next["labels"]["level"], "关卡------ 2");
    EXPECT_EQ(next["state"], "GameManager_Start");
}

// The level opens on its finish tower and pans back to the hero's. PLAY pressed during the pan leaves it
// to end in its second; the first drag straight after it ends the pan and still picks the hero up where it
// was seen, and wins.
TEST_F(PlayThrough, TheStartsPanLeadsToTheHeroAndTheFirstDragDuringItWorks) {
    PlayRun run = Play("Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=4,Normal=1\n",
                       "frames 2\ndump\ntap PlayButton\ndump\ndrag-hero 1 0 0\nwait 2.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 3u);
    // A second run of the same level that only waits gives the positions with the camera at rest,
    // against which the moving ones are compared. In `floors` the indexes are tower, floor and
    // then the edge, so [0][0][0] is the left edge of the bottom floor of the hero's tower.
    PlayRun rested = Play("Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=4,Normal=1\n", "wait 1.5\ndump\n");
    ASSERT_EQ(rested.dumps.size(), 1u);
    const json& restedFloors = rested.dumps[0]["screen"]["floors"];
    EXPECT_LT(run.dumps[0]["screen"]["floors"][0][0][0].get<double>(),
              restedFloors[0][0][0].get<double>() - 200)
        << "it opens over the finish tower, the hero's far to the left";
    EXPECT_NE(run.dumps[1]["screen"]["floors"], restedFloors) << "PLAY leaves the pan running";
    const json& buttons = run.dumps[1]["buttons"];
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "PlayButton"), buttons.end()) << "PLAY was pressed";
    EXPECT_EQ(run.dumps[2]["hero"]["tower"], 1) << "the first drag won";
    // Won against the 4 on tower 1: 10 + 4 = 14.
    EXPECT_EQ(run.dumps[2]["hero"]["healt"], 14);
}

// The label is the counter plus one, and both must fit an int. A stored 2147483647 would need
// 2147483648 on the label, so it is read as 2147483646, which shows as 2147483647. The bar's next
// number and the win would each go one further, and both stop at the top instead of overflowing.
TEST_F(PlayThrough, AWinAtTheTopOfTheCounterKeepsItThere) {
    StoreRecord(R"({"level":0,"levelLoop":2147483647,"coin":0,"setABVarient":true,"aBVarient":1})");
    PlayRun run =
        Play("Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n",
             std::string(kStart) + "dump\ndrag-hero 1 0 0\nwait 2.5\ntap GetButton\nframes 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0]["labels"]["level"], "关卡------ 2147483647") << "read as the nearest sound value";
    const json& bar = run.dumps[0]["panels"]["GG_UI_ProgressBar_Step"];
    EXPECT_EQ(bar["current"], "2147483647");
    EXPECT_EQ(bar["next"], "2147483647") << "the level bar's next number stops at the top too";
    EXPECT_EQ(run.dumps[1]["state"], "GameManager_Start") << "the level was won";
    EXPECT_EQ(run.dumps[1]["record"]["levelLoop"], 2147483646);
    EXPECT_EQ(run.dumps[1]["labels"]["level"], "关卡------ 2147483647");
}

// The hero's 9 loses to 10: the winner ends at 10 + 9 = 19 and the hero at 0. The numbers are
// checked after the drag's frame and 59 more, which is one second, the fall one frame later, and
// the lose panel two frames after that.
TEST_F(PlayThrough, LossEndsTheLevelAndGoingOnReplaysItWithTheRecordUnchanged) {
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=9,Normal=10\n",
                       std::string(kStart) + "dump\ndrag-hero 1 0 0\nframes 59\ndump\nframes 1\ndump\n"
                                             "frames 2\ndump\ntap LoseButton\nframes 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 5u);
    // A copy, taken before the fight, so that the record after going on can be compared with it as
    // a whole, not field by field.
    const json before = run.dumps[0]["record"];
    EXPECT_EQ(run.dumps[1]["hero"]["healt"], 0);
    EXPECT_EQ(SlotOf(run.dumps[1], 1, 0, 1)["figure"]["healt"], 19)
        << "the winner takes the hero's number on top of its own";
    // Either the figure is gone or it is marked as falling. The null test must come first: these
    // dumps are not const, and indexing a null value by key would turn it into an object instead
    // of just reading it.
    EXPECT_TRUE(run.dumps[2]["hero"].is_null() || run.dumps[2]["hero"]["fall"] == true)
        << "the hero fell at 1 s";

    const json& lost = run.dumps[3];
    EXPECT_EQ(lost["state"], "GameManager_GameOverLose");
    EXPECT_TRUE(lost["panels"]["lose"]);
    EXPECT_FALSE(lost["panels"]["retry"]) << "the shipped record offers no retry";
    // The settings window closed itself at the end; the lose panel holds every press but its own, so its
    // open button is out of reach under it (and the debug menu is only built with --dev).
    EXPECT_EQ(lost["buttons"], json::array({"LoseButton"}));

    const json& again = run.dumps[4];
    EXPECT_EQ(again["state"], "GameManager_Start");
    EXPECT_EQ(again["hero"]["healt"], 9) << "the same level again";
    EXPECT_EQ(again["record"], before);
}

// Without a chest a win here is worth 50, as the next test shows; the chest's 40 makes it 90. The
// plain button pays exactly that, so the record goes from 0 to 90.
TEST_F(PlayThrough, AWonLevelShowsItsRewardAndTheGetButtonPaysItWithTheChest) {
    PlayRun run =
        Play("Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6/Chest=40\n",
             std::string(kStart) + "dump\ndrag-hero 1 0 0\nwait 2.5\ndump\ntap GetButton\nframes 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(run.dumps[0]["labels"]["coin"], "0") << "the balance shows during play";
    EXPECT_FALSE(run.dumps[0]["panels"]["reward"]);

    const json& won = run.dumps[1];
    EXPECT_TRUE(won["panels"]["reward"]);
    EXPECT_EQ(won["labels"]["coin"], "") << "the balance hides at the level's end";
    const json& reward = won["reward"];
    EXPECT_TRUE(reward["shown"]);
    EXPECT_EQ(reward["amount"], 90);
    EXPECT_EQ(reward["chest"], 40);
    EXPECT_EQ(reward["get"], 90);
    // The needle moves, so the multiplier depends on the moment of the dump. The test works it out
    // from the dumped position with the panel's own function and then expects caption and sum to
    // agree with it: a multiplier of 3 would ask for 3 * 90 = 270. Only the distance from the
    // middle counts, hence the absolute value.
    int m = GG_UI_CurrencyPanel::Multiplier(std::fabs(reward["needle"].get<float>()));
    EXPECT_EQ(reward["claim"], GG_UI_CurrencyPanel::ClaimCaption(m));
    EXPECT_EQ(reward["claimCoin"], m * 90);
    for (const char* button : {"GetButton", "ClaimButton"})
        EXPECT_NE(std::find(won["buttons"].begin(), won["buttons"].end(), button), won["buttons"].end())
            << button;

    const json& next = run.dumps[2];
    EXPECT_EQ(next["state"], "GameManager_Start");
    EXPECT_EQ(next["record"]["coin"], 90);
    EXPECT_EQ(next["labels"]["coin"], "90");
}

// The first two dumps lie 2 s apart with the advert still open, which shows that time alone moves
// nothing on. Closing it starts the count: 15 frames later the label is strictly between 0 and the
// balance, and 1.2 s after that the next level has loaded.
TEST_F(PlayThrough, AClaimedRewardCountsUpOnceItsAdvertHasClosedAndOnlyThenTheNextLevelLoads) {
    // The advert's countdown pays out within 6 s; its close button then ends it.
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=9\n",
                       std::string(kStart) + "drag-hero 1 0 0\nwait 2.5\ntap ClaimButton\nwait 6\ndump\n"
                                             "wait 2\ndump\ntap AdCloseButton\nframes 15\ndump\n"
                                             "wait 1.2\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 4u);
    for (int i : {0, 1}) {
        const json& under = run.dumps[i];
        SCOPED_TRACE("under the advert, dump " + std::to_string(i));
        ASSERT_TRUE(under["panels"]["ad"]);
        EXPECT_GT(under["record"]["coin"], 50) << "the advert has paid the multiplied reward";
        // The record has moved on already, since claiming confirms the win; only the scene waits
        // for the advert.
        EXPECT_EQ(under["record"]["levelLoop"], 1);
        EXPECT_EQ(under["state"], "GameManager_WinGame") << "the next level waits for the advert";
        EXPECT_TRUE(under["panels"]["win"]);
        EXPECT_EQ(under["reward"]["label"], 50) << "nothing counted behind the advert";
    }
    // Read from the record instead of being fixed, because the multiplier depends on where the
    // needle stood at the tap. The last check compares the next level's record with it, so the
    // count on screen adds nothing to what was paid.
    int paid = run.dumps[0]["record"]["coin"];
    const json& counting = run.dumps[2];
    EXPECT_FALSE(counting["panels"]["ad"]);
    EXPECT_EQ(counting["state"], "GameManager_WinGame");
    EXPECT_TRUE(counting["panels"]["win"]);
    EXPECT_GT(counting["reward"]["label"], 0) << "counting up to the new balance";
    EXPECT_LT(counting["reward"]["label"], paid);
    const json& next = run.dumps[3];
    EXPECT_EQ(next["state"], "GameManager_Start");
    EXPECT_EQ(next["record"]["coin"], paid);
}

// The share is 1 / 2, which truncates to 0, so the enemies end with 4 + 0 and 6 + 0. The 3 s after
// the drag leave time for a win to show itself as well, and the checks on the win panel, the
// reward and the coins make sure that none did.
TEST_F(PlayThrough, AFightLostOnTheFinishTowerNeverAlsoWinsTheLevel) {
    // Two enemies share a hero of 1: each share truncates to 0, so the winners keep their own numbers.
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=1,Normal=4/Fat=6\n",
                       std::string(kStart) + "drag-hero 1 0 0\nwait 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 1u);
    const json& lost = run.dumps[0];
    EXPECT_EQ(SlotOf(lost, 1, 0, 1)["figure"]["healt"], 4);
    EXPECT_EQ(SlotOf(lost, 1, 0, 2)["figure"]["healt"], 6);
    EXPECT_EQ(lost["state"], "GameManager_GameOverLose");
    EXPECT_TRUE(lost["panels"]["lose"]);
    EXPECT_FALSE(lost["panels"]["win"]);
    EXPECT_FALSE(lost["panels"]["reward"]);
    EXPECT_EQ(lost["labels"]["coin"], "");
    EXPECT_EQ(lost["record"]["coin"], 0);
}

// The hero goes from 5 to 5 + 1 = 6 and cannot beat a floor of 100, which brings the offer. The 6
// s cover the advert's countdown, after which it can be closed and the hero stands at 6 * 5 = 30.
// That is still below 100, yet the panel is not shown again at the last dump.
TEST_F(PlayThrough, AStuckHeroIsOfferedTheHintAndItsAdvertMakesTheHeroFiveTimesAsStrong) {
    PlayRun run =
        Play("Tower 0,Tower 1\nPlayer=5,Normal=1\n,Normal=100\n,Normal=100\n,Normal=100\n,Normal=100\n",
             std::string(kStart) + "drag-hero 1 0 0\nwait 3\ndump\ntap HintButton\nwait 6\n"
                                   "tap AdCloseButton\nwait 1.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_EQ(run.dumps[0]["hero"]["healt"], 6);
    EXPECT_TRUE(run.dumps[0]["panels"]["helper"]) << "every floor left asks for more than 6";
    EXPECT_EQ(run.dumps[1]["hero"]["healt"], 30);
    EXPECT_FALSE(run.dumps[1]["panels"]["helper"]);
}

// The stored `retryButton` is what brings the panel; the earlier loss, played without a stored
// record, shows none. A retry reloads the level with neither the counter of 4 nor the 7 coins
// changed.
TEST_F(PlayThrough, RetryReloadsAtOnceWhenTheRecordAllowsIt) {
    StoreRecord(
        R"({"level":0,"levelLoop":4,"coin":7,"retryButton":true,"vibration":true,"setABVarient":true,"aBVarient":1})");
    PlayRun run =
        Play("Tower 0,Tower 1\nPlayer=9,Normal=10\n",
             std::string(kStart) + "drag-hero 1 0 0\nwait 1.5\ndump\ntap RetryButton\nframes 3\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_TRUE(run.dumps[0]["panels"]["retry"]);
    EXPECT_EQ(run.dumps[1]["state"], "GameManager_Start");
    EXPECT_EQ(run.dumps[1]["record"]["levelLoop"], 4);
    EXPECT_EQ(run.dumps[1]["record"]["coin"], 7);
}

// The hero's 50 beats 30 in three moves of a second each. The drag's frame and 59 more reach frame
// 60, the next 60 reach 120, and 59 more reach 179, one short of the end; the last frame makes
// 180. The hero reads 80, then 50 again, then 80 for good.
TEST_F(PlayThrough, BossWinGoesUpBackAndUpAgain) {
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=50,Boss=30\n",
                       std::string(kStart) + "drag-hero 1 0 0\nframes 59\ndump\nframes 60\ndump\n"
                                             "frames 59\ndump\nframes 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 4u);
    // The end of each second of the fight: push, pull back, final push.
    const json* ends[] = {&run.dumps[0], &run.dumps[1], &run.dumps[3]};
    // The hero has a value for each of the three seconds, the boss only for the first two, as it
    // is gone after the third; hence the two loops of different length. The third dump is not in
    // `ends`, since it lies one frame before the end.
    const int hero[] = {80, 50, 80};
    const int boss[] = {10, 30};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*ends[i])["hero"]["healt"], hero[i]) << "second " << i + 1;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(SlotOf(*ends[i], 1, 0, 1)["figure"]["healt"], boss[i]);
    EXPECT_FALSE(SlotOf(run.dumps[2], 1, 0, 1)["figure"].is_null())
        << "a frame before the end the boss stands";
    EXPECT_TRUE(SlotOf(run.dumps[3], 1, 0, 1)["figure"].is_null())
        << "the boss falls at the end of the third second";
}

// Tower 1 has four floors. Beating the 5 gives 10 + 5 = 15 and leaves all four, as does dropping
// the hero on the same floor again. Only the move to the floor of 6 retires the one left behind:
// tower 1 goes to three floors, the hero's old tower gains one, and the hero's floor index slides
// from 1 to 0.
TEST_F(PlayThrough, WonFloorsRetireFromTallTowersAndGrowTheHeroTower) {
    PlayRun run =
        Play("Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=5,Normal=1\n,Normal=6,\n,Normal=7,\n,Normal=8,\n",
             std::string(kStart) + "drag-hero 1 0 0\nwait 2\ndump\n"
                                   "drag-hero 1 0 0\nwait 1\ndump\n"
                                   "drag-hero 1 1 0\nwait 1\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 3u);
    EXPECT_EQ(run.dumps[0]["towers"][1]["floors"].size(), 4u)
        << "a win on a tower of four floors takes nothing";
    EXPECT_EQ(run.dumps[0]["hero"]["healt"], 15);
    EXPECT_EQ(run.dumps[1]["towers"][1]["floors"].size(), 4u) << "back onto the won floor: nothing retires";
    EXPECT_EQ(run.dumps[2]["towers"][1]["floors"].size(), 3u) << "moving on retires the won floor";
    EXPECT_EQ(run.dumps[2]["towers"][0]["floors"].size(), run.dumps[1]["towers"][0]["floors"].size() + 1)
        << "and the hero's tower grows a floor";
    EXPECT_EQ(run.dumps[2]["hero"]["floor"], 0) << "the floors above dropped one floor";
}

// The take-over, its upgrade floors with a lock, the key brought by a retired floor, and the finish.
const char* kLockLevel = "Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=5,Normal=20\n,,Normal=25\n"
                         ",Upgrade=x=2,Normal=30\n,Upgrade=+=5/Lock=1,Normal=35\n";
// The hero's number along the way: 10 + 5 = 15 takes tower 1 over, the x2 floor makes it 30, and
// the 20 on tower 2 makes it 50. Going back to tower 1 retires the floor won there, and the key
// floor comes. Landing on the key opens the lock, the +5 behind it gives 55, and the 25, now at
// the bottom of tower 2, ends it at 80. The waits leave each step time to finish before the next
// drag, so changing one can shift what the later drags hit.
const char* kLockScript = "wait 1\ntap PlayButton\ndrag-hero 1 0 0\nwait 3\ndump\n"
                          "drag-hero 1 1 0\nwait 1\ndrag-hero 2 0 0\nwait 2.5\n"
                          "drag-hero 1 0 0\nwait 1.5\ndump\n"
                          "drag-hero 1 1 0\nwait 1\ndump\n"
                          "drag-hero 1 3 0\nwait 1\ndump\n"
                          "drag-hero 2 0 0\nwait 3\ndump\n";

// Follows the five dumps of the script above. The upgrade floors are not part of tower 1 at the
// start but come in with the take-over. Where a floor is looked up depends on the step: the lock
// stands at index 2 in the first dump and at index 3 once the key floor has been put in below it.
TEST_F(PlayThrough, TakeOverInsertsUpgradeAndLockFloorsAndAKeyOpensTheLock) {
    PlayRun run = Play(kLockLevel, kLockScript);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 5u);
    const json& taken = run.dumps[0];
    EXPECT_EQ(taken["hero"]["tower"], 1) << "a win on a tower of two floors takes it over";
    ASSERT_EQ(taken["towers"][1]["floors"].size(), 4u);
    EXPECT_EQ(SlotOf(taken, 1, 1, 0)["upgrade"]["type"], "Multiple");
    EXPECT_EQ(SlotOf(taken, 1, 2, 0)["upgrade"]["type"], "Add");
    EXPECT_TRUE(SlotOf(taken, 1, 2, 0)["lock"]);
    EXPECT_EQ(SlotOf(taken, 1, 2, 0)["type"], "Block");
    EXPECT_EQ(SlotOf(taken, 0, 0, 0)["type"], "Block") << "the old tower is switched off";

    const json& keyed = run.dumps[1];
    EXPECT_EQ(keyed["hero"]["healt"], 50) << "x2 then the 20";
    EXPECT_TRUE(SlotOf(keyed, 1, 1, 0)["key"]) << "the retired floor brought the key floor at index 1";
    // Tower 2 had four floors; moving off the won one took it away.
    EXPECT_EQ(keyed["towers"][2]["floors"].size(), 3u);

    EXPECT_EQ(SlotOf(run.dumps[2], 1, 3, 0)["type"], "Friendly") << "the key opened the lock";
    EXPECT_EQ(run.dumps[3]["hero"]["healt"], 55);

    const json& won = run.dumps[4];
    EXPECT_EQ(won["state"], "GameManager_GameOverWin") << "the finish tower taken over leaves no enemy";
    EXPECT_EQ(won["hero"]["healt"], 80);
}

// Covers the hand in three starts: a first run from nothing, a start with progress set back, and
// one with progress but an empty store. The dumps of the first run come at its second frame, after
// the pan, after PLAY, after the drag, and in the next level.
TEST_F(PlayThrough, FirstLevelShowsTheDragUntilItIsDoneOnceAndNeverAgain) {
    const char* level = "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n";
    PlayRun first = Play(level, "frames 2\ndump\nwait 1\ndump\ntap PlayButton\nframes 1\ndump\n"
                                "drag-hero 1 0 0\ndump\nwait 2\ntap GetButton\nwait 1.1\ndump\n");
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_EQ(first.dumps.size(), 5u);
    EXPECT_FALSE(first.dumps[0]["panels"]["tutorial"]) << "the hand waits for the camera";
    EXPECT_FALSE(first.dumps[1]["panels"]["tutorial"]) << "and for PLAY: the drag does not work before it";
    EXPECT_TRUE(first.dumps[2]["panels"]["tutorial"]) << "then shows the drag";
    EXPECT_EQ(first.dumps[1]["labels"]["tutorialCaption"], nullptr);
    EXPECT_EQ(first.dumps[2]["labels"]["tutorialCaption"], "Drag your hero onto a weaker enemy")
        << "with its caption: the English line without a locale";
    EXPECT_FALSE(first.dumps[3]["panels"]["tutorial"]) << "the hero on the target hides it";
    EXPECT_EQ(first.dumps[3]["labels"]["tutorialCaption"], nullptr) << "and its caption";
    EXPECT_EQ(first.dumps[4]["record"]["levelLoop"], 1);
    EXPECT_FALSE(first.dumps[4]["panels"]["tutorial"]) << "the second level does not teach";

    // Progress wiped back to the first level: the finished tutorial stays finished.
    StoreRecord(R"({"level":0,"levelLoop":0,"coin":0})");
    // `StoreRecord` replaces only the `data` entry, so the other entries that the first run saved
    // are still in the folder this run opens.
    PlayRun again = Play(level, "wait 1.1\ndump\n");
    ASSERT_EQ(again.dumps.size(), 1u);
    EXPECT_EQ(again.dumps[0]["record"]["levelLoop"], 0);
    EXPECT_FALSE(again.dumps[0]["panels"]["tutorial"]);

    // Never finished, but past the first level: no hand either.
    std::filesystem::remove_all(dir / "data");
    StoreRecord(R"({"level":1,"levelLoop":1,"coin":0})");
    PlayRun later = Play(level, "wait 1.1\ndump\n");
    ASSERT_EQ(later.dumps.size(), 1u);
    EXPECT_FALSE(later.dumps[0]["panels"]["tutorial"]);
}

// The script with a dump after every quarter second that its waits pass.
std::string Watched(const std::string& script) {
    // Replaces each wait by steps of a quarter second with a dump after each and copies the other
    // lines as they are, so "wait 1.5" becomes 1.5 * 4 = 6 steps and six dumps. Without this, a
    // caption that comes and goes between two dumps would go unseen.
    std::string watched;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can only match at the start of the line, which makes
        // this a test for the prefix.
        if (line.rfind("wait ", 0) != 0) {
            watched += line + "\n";
            continue;
        }
        // Rounds to whole quarters, so the waits should be multiples of 0.25: a "wait 1.1" would
        // give 4.4, thus 4 steps and only 1 s, and a "wait 0.1" would vanish.
        for (long quarters = std::lround(std::stod(line.substr(5)) * 4); quarters > 0; --quarters)
            watched += "wait 0.25\ndump\n";
    }
    return watched;
}

// A rectangle as the dumps give it: left, top, right and bottom edge in that order. The
// comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 10 and one
// starting at 10 leave each other free.
struct ScreenBox {
    double x0, y0, x1, y1;
    explicit ScreenBox(const json& r) : x0(r[0]), y0(r[1]), x1(r[2]), y1(r[3]) {}
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Each caption a run showed, in order, once however long it stayed; every frame it showed in, it covered
// no power label and no floor.
std::vector<std::string> CaptionsShown(const PlayRun& run) {
    // The overlap checks here are EXPECTs, so a covered label or floor fails the calling test
    // while the list is still completed.
    std::vector<std::string> shown;
    for (const json& dump : run.dumps) {
        for (const json& caption : dump["screen"]["captions"]) {
            ScreenBox box(caption["rect"]);
            for (const json& label : dump["screen"]["labels"])
                EXPECT_FALSE(box.Overlaps(ScreenBox(label["rect"])))
                    << caption["text"] << " covers the label " << label["text"] << " at " << dump["time"];
            for (const json& tower : dump["screen"]["floors"])
                for (const json& floor : tower)
                    EXPECT_FALSE(box.Overlaps(ScreenBox(floor)))
                        << caption["text"] << " covers a floor at " << dump["time"];
        }
        // The entry is null while no caption shows. A line is compared only with the last one
        // added: one that is hidden and comes back counts once, but it would count again if
        // another caption had shown in between.
        const json& line = dump["labels"]["caption"];
        if (line.is_string() && (shown.empty() || shown.back() != line)) shown.push_back(line);
    }
    return shown;
}

// A take-over, then a tower of eleven floors framed from the banner to the level bar, a chest on top.
std::string TallChestLevel() {
    // Each row adds one floor from the bottom up. Tower 2 gets the floor of the first row, ten
    // from the loop and the chest's row at the top. Tower 1 has a single enemy, so one win by the
    // hero of 100 is enough for the take-over.
    std::string level = "Tower 0,Tower 1,Tower 2\nPlayer=100,Normal=1,Normal=1\n";
    for (int floor = 1; floor < 11; ++floor)
        level += ",,Normal=1\n";
    return level + ",,Normal=1/Fat=1/Chest=10\n";
}

// Each case starts with an empty store and is played twice. The first run must show exactly the
// expected captions and store their keys; the second, on the same store, must show none.
TEST_F(PlayThrough, EachElementIsCaptionedTheFirstTimeALevelShowsItThenStoredAsSeen) {
    struct Case {
        const char* what;
        std::string level, script;
        std::vector<std::string> captions;
        std::vector<std::string> seen; // the keys stored
    };
    // A std::string, because two C strings such as `kStart` and a literal cannot be joined with +.
    const std::string start = kStart;
    const Case cases[] = {
        {"pick-ups, a lock and its key, in the order they come into view",
         kLockLevel,
         kLockScript,
         {"Pick-ups change your number", "Win fights to open the lock", "Land on the key to open its lock"},
         {"caption_seen_pickup", "caption_seen_lock", "caption_seen_key"}},
        {"a chest",
         "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6/Chest=40\n",
         start + "wait 1\n",
         {"Beat the guard to win the chest"},
         {"caption_seen_chest"}},
        {"a chest atop a tower that reaches the level bar: its caption goes over the banner",
         TallChestLevel(),
         start + "drag-hero 1 0 0\nwait 4\n",
         {"Beat the guard to win the chest"},
         {"caption_seen_chest"}},
        {"a boss",
         "Tower 0,Tower 1\nPlayer=50,Boss=30\n",
         start + "wait 1\n",
         {"Grow strong before you face the boss"},
         {"caption_seen_boss"}},
        {"nothing to teach", "Tower 0,Tower 1\nPlayer=10,Normal=9\n", start + "wait 1\n", {}, {}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir / "data");
        // The drag taught already: its caption would hold the others back until the first drag.
        engine::Prefs::Open((dir / "data").string());
        engine::Prefs::SetInt("tutorialFinished", 1);
        ASSERT_TRUE(engine::Prefs::Save());
        PlayRun first = Play(c.level, Watched(c.script));
        ASSERT_EQ(first.status, 0) << c.what << first.errors;
        EXPECT_EQ(Joined(CaptionsShown(first)), Joined(c.captions)) << c.what;
        // Opened again to read what the run itself left on disk.
        engine::Prefs::Open((dir / "data").string());
        for (const auto& teaching : GG_UI_ElementCaptions::Teachings()) {
            // Goes through each teaching the game knows, not just the expected ones, so a key
            // stored for an element that never appeared fails as well.
            bool stored = std::find(c.seen.begin(), c.seen.end(), teaching.seenKey) != c.seen.end();
            EXPECT_EQ(engine::Prefs::GetInt(teaching.seenKey, 0), stored ? 1 : 0)
                << c.what << teaching.seenKey;
        }
        // The same level again, as after a loss: each is taught once only.
        PlayRun again = Play(c.level, Watched(c.script));
        EXPECT_EQ(Joined(CaptionsShown(again)), "") << c.what;
    }
}

// No `tutorialFinished` is stored here, so the hand does teach. The two captions have separate
// entries in the dump; the loop merges them into one order and also makes sure that they never
// show together. Splitting the waits into quarter seconds gives it dumps on both sides of the
// drag.
TEST_F(PlayThrough, TheHandsCaptionGoesFirstAndAnElementsWaitsForIt) {
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6/Chest=40\n",
                       Watched(std::string(kStart) + "wait 1.5\ndrag-hero 1 0 0\nwait 1\n"));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> order;
    for (const json& dump : run.dumps) {
        const json& hand = dump["labels"]["tutorialCaption"];
        const json& element = dump["labels"]["caption"];
        EXPECT_FALSE(hand.is_string() && element.is_string()) << "two captions at once at " << dump["time"];
        for (const json* line : {&hand, &element})
            if (line->is_string() && (order.empty() || order.back() != *line)) order.push_back(*line);
    }
    EXPECT_EQ(Joined(order), "Drag your hero onto a weaker enemy Beat the guard to win the chest");
}

TEST_F(PlayThrough, APanelOpenedOverACaptionHidesItUntilItCloses) {
    StoreRecord(R"({"level":0,"levelLoop":0,"coin":0})");
    // Goes into the store that `StoreRecord` left open. Its save is already done by then, so this
    // key needs the second `Save` to reach the run.
    engine::Prefs::SetInt("tutorialFinished", 1);
    ASSERT_TRUE(engine::Prefs::Save());
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=50,Boss=30\n",
                       std::string(kStart) + "wait 1\ndump\ntap SettingsButton\nwait 0.5\ndump\n"
                                             "tap CloseSettingsButton\nwait 0.5\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 3u);
    const char* boss = "Grow strong before you face the boss";
    EXPECT_EQ(run.dumps[0]["labels"]["caption"], boss);
    EXPECT_EQ(run.dumps[1]["labels"]["caption"], nullptr) << "under the settings";
    EXPECT_TRUE(run.dumps[1]["screen"]["captions"].empty());
    EXPECT_EQ(run.dumps[2]["labels"]["caption"], boss) << "back once they close";
}

// The dumps lie at about 0.03 s, 0.43 s and 0.93 s. The bar must have grown between the first two
// without being full yet, and by the third both splash and bar must be gone.
TEST_F(PlayThrough, SplashCoversTheStartWhileItsBarFillsThenGoesForGood) {
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6\n",
                       "frames 2\ndump\nwait 0.4\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(run.dumps.size(), 3u);
    const json& start = run.dumps[0]["panels"];
    EXPECT_TRUE(start["splash"]);
    EXPECT_EQ(run.dumps[0]["labels"]["splash"], "FLOORFALL");
    EXPECT_NE(run.dumps[0]["scene"], "Loading") << "the first level loads under the splash";
    float early = start["GG_UI_ProgressBar_Slider"]["value"];
    float later = run.dumps[1]["panels"]["GG_UI_ProgressBar_Slider"]["value"];
    EXPECT_LT(early, later) << "the bar fills";
    EXPECT_LT(later, 1.0f);
    const json& gone = run.dumps[2];
    EXPECT_FALSE(gone["panels"]["splash"]);
    EXPECT_TRUE(gone["labels"]["splash"].is_null());
    EXPECT_TRUE(gone["panels"]["GG_UI_ProgressBar_Slider"].is_null()) << "the splash and its bar are gone";
}

// The hero's own tower has no step, so three towers give two steps. Tower 1 holds four enemies,
// and the first win fells one of them: 1 / 4 = 0.25, a value a float holds exactly, so comparing
// for equality works.
TEST_F(PlayThrough, LevelBarFillsATowerAsItsEnemiesFall) {
    PlayRun run =
        Play("Tower 0,Tower 1,Tower 2\nPlayer=10,Normal=5,Normal=1\n,Normal=6,\n,Normal=7,\n,Normal=8,\n",
             std::string(kStart) + "dump\ndrag-hero 1 0 0\nwait 2\ndump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 2u);
    auto values = [](const json& dump) {
        std::vector<float> out;
        for (const json& step : dump["panels"]["GG_UI_ProgressBar_Step"]["steps"])
            out.push_back(step["value"]);
        return out;
    };
    const json& bar = run.dumps[0]["panels"]["GG_UI_ProgressBar_Step"];
    EXPECT_TRUE(bar["shown"]);
    EXPECT_EQ(bar["current"], "1");
    EXPECT_EQ(bar["next"], "2");
    EXPECT_EQ(values(run.dumps[0]), (std::vector<float>{0, 0})) << "one step per enemy tower";
    EXPECT_TRUE(bar["steps"][0]["indicator"]);
    EXPECT_EQ(values(run.dumps[1]), (std::vector<float>{0.25f, 0})) << "one of tower 1's four enemies fell";
}

TEST_F(PlayThrough, ShowcaseSceneRunsItsSequenceToALossAndStartsOver) {
    // The scene name at the end makes the run start there instead of in the level given. Two dumps
    // frame the end of the sequence: 3.4 s after the button the level still runs, 0.2 s later it
    // is lost.
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4\n",
                       "frames 2\ndump\ntap CreativeButton\nwait 3.4\ndump\nwait 0.2\ndump\n"
                       "tap LoseButton\nframes 2\ndump\n",
                       "showcase");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.dumps.size(), 4u);
    const json& start = run.dumps[0];
    EXPECT_EQ(start["scene"], "showcase") << "named as itself, not as the --level file";
    EXPECT_EQ(start["hero"]["healt"], 60) << "the showcase's own level, whatever --level says";
    EXPECT_EQ(SlotOf(start, 1, 0, 1)["figure"]["boss"], true);
    EXPECT_NE(std::find(start["buttons"].begin(), start["buttons"].end(), "CreativeButton"),
              start["buttons"].end());
    EXPECT_FALSE(start["panels"]["tutorial"]) << "footage does not teach";
    EXPECT_EQ(run.dumps[1]["state"], "GameManager_Start");
    EXPECT_EQ(run.dumps[2]["state"], "GameManager_GameOverLose") << "the sequence ends in a lost level";
    EXPECT_TRUE(run.dumps[2]["panels"]["lose"]);
    EXPECT_EQ(run.dumps[3]["scene"], "showcase") << "going on plays the showcase again";
    EXPECT_EQ(run.dumps[3]["state"], "GameManager_Start");
}

const char* kOneFight = "Tower 0,Tower 1\nPlayer=10,Normal=9\n";

// Only the order of the sounds named is checked; others may lie between them. In the lock level
// the hit rises by a semitone with each fight won, so the wins over 5, 20 and 25 give "hit",
// "hit+1" and "hit+2", even with pickups and an unlock in between. The last case leaves PLAY out,
// so the drag is answered with the refusing sound.
TEST_F(PlayThrough, EveryActionIsHeard) {
    struct Case {
        const char* what;
        std::string level, script;
        std::vector<std::string> heard;
    };
    const std::string start = kStart;
    const Case cases[] = {
        {"a win with a chest",
         "Tower 0,Tower 1\nPlayer=10,Normal=4/Fat=6/Chest=40\n",
         start + "drag-hero 1 0 0\nwait 2.5\ntap GetButton\nframes 3\ndump\n",
         {"music", "press", "drag", "drop", "hit", "fall", "win", "coin", "fall", "chest", "press"}},
        {"pickups, a lock and fights won in a row",
         kLockLevel,
         std::string(kLockScript),
         {"hit", "pickup", "hit+1", "unlock", "pickup", "hit+2", "win"}},
        {"a boss",
         "Tower 0,Tower 1\nPlayer=50,Boss=30\n",
         start + "drag-hero 1 0 0\nwait 3.5\ndump\n",
         {"drag", "drop", "boss_hit", "boss_hit", "fall", "win"}},
        {"a loss",
         "Tower 0,Tower 1\nPlayer=9,Normal=10\n",
         start + "drag-hero 1 0 0\nwait 2\ndump\n",
         {"drag", "drop", "hit", "fall", "lose"}},
        {"the hero before PLAY", kOneFight, "wait 1\ndrag-hero 1 0 0\nframes 2\ndump\n", {"refuse"}},
    };
    for (const Case& c : cases) {
        // Starts each case as a first run; a win in an earlier case would otherwise have moved the
        // stored level on.
        std::filesystem::remove_all(dir / "data");
        PlayRun run = Play(c.level, c.script);
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.errors;
        EXPECT_TRUE(InOrder(Heard(run), c.heard)) << c.what << ": heard " << Joined(Heard(run));
    }
}

// The record brings 1000 coins along, as a first run starts with 0. The three taps in the shop are
// heard as three presses before the purchase.
TEST_F(PlayThrough, APurchaseIsHeardAndMuteSilencesEverything) {
    StoreRecord(
        R"({"level":0,"levelLoop":3,"coin":1000,"retryButton":false,"vibration":true,"setABVarient":true,"aBVarient":0})");
    const std::string shop = "wait 1\ntap OpenShopButton\ntap ShopTile:Wood\ntap BuyButton\nframes 2\ndump\n";
    PlayRun bought = Play(kOneFight, shop);
    ASSERT_EQ(bought.status, 0) << bought.errors;
    EXPECT_TRUE(InOrder(Heard(bought), {"press", "press", "press", "purchase"})) << Joined(Heard(bought));

    std::filesystem::remove_all(dir / "data");
    mute = true;
    // The same level and script as in the sound test above, where they are heard, so an empty list
    // here comes from the muting alone.
    PlayRun muted = Play(kLockLevel, kLockScript);
    ASSERT_EQ(muted.status, 0) << muted.errors;
    EXPECT_EQ(Heard(muted), std::vector<std::string>{});
    EXPECT_EQ(muted.dumps.back()["state"], "GameManager_GameOverWin") << "and plays as it would with sound";
}

TEST_F(PlayThrough, SameLevelAndScriptPlayTheSameEveryTime) {
    PlayRun first = Play(kLockLevel, kLockScript);
    std::filesystem::remove_all(dir / "data"); // a first start again, not a second one
    PlayRun second = Play(kLockLevel, kLockScript);
    ASSERT_EQ(first.dumps.size(), second.dumps.size());
    // Apart from `log`, each dump must match as a whole, including the screen positions and the
    // recorded sounds. Anything in the game that depends on real time or on an unseeded random
    // number would therefore show up here.
    for (size_t i = 0; i < first.dumps.size(); ++i) {
        first.dumps[i].erase("log");
        second.dumps[i].erase("log");
        EXPECT_EQ(first.dumps[i], second.dumps[i]) << "dump " << i;
    }
}

} // namespace

// The dumps follow the menu from open to closed: opened, list unrolled, values chosen, saved,
// loaded. The choices change only the menu until the save writes 37 to both `level` and
// `levelLoop`. Five frames after the save are about 0.08 s, so the menu still stands; the further
// 0.2 s carry the run past the load.
TEST_F(PlayThrough, TheDebugMenuJumpsToLevelThirtySevenWithTheRetryButtonFromAScript) {
    dev = true;
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4\n",
                       "wait 1\ntap DevToolButton\ndump\n"
                       "tap DevToolLevel\ndump\n"
                       "choose DevToolLevel 37\ntoggle DevToolRetry\ntoggle DevToolFps\n"
                       "slide DevToolSlider1 12.5\nframes 2\ndump\n"
                       "tap DevToolSave\nframes 5\ndump\nwait 0.2\ndump\n");
    ASSERT_EQ(run.dumps.size(), 5u) << run.errors;
    EXPECT_EQ(run.errors, "");
    const json& open = run.dumps[0];
    EXPECT_TRUE(open["panels"]["devtool"]);
    EXPECT_EQ(open["devtool"]["level"], 0);
    EXPECT_EQ(open["devtool"]["levelList"], nullptr);
    EXPECT_EQ(open["devtool"]["retry"], false);
    EXPECT_EQ(open["devtool"]["sliders"].size(), 6u);
    EXPECT_EQ(open["labels"]["fps"], "") << "the player never sees the frame rate";
    const json& listed = run.dumps[1];
    // The list shows a part of its rows only: the drop-down has 100 options, but 8 are listed at a
    // time.
    ASSERT_EQ(listed["devtool"]["levelList"].size(), 8u);
    EXPECT_EQ(listed["devtool"]["levelList"][0].get<std::string>().rfind("0 ", 0), 0u);

    const json& chosen = run.dumps[2];
    EXPECT_EQ(chosen["devtool"]["level"], 37);
    EXPECT_EQ(chosen["devtool"]["levelList"], nullptr) << "picking a row closes the list";
    EXPECT_EQ(chosen["devtool"]["retry"], true);
    EXPECT_EQ(chosen["devtool"]["sliders"][1]["text"], "12.5");
    EXPECT_EQ(chosen["labels"]["fps"], "60 FPS");
    EXPECT_EQ(chosen["record"]["level"], 0) << "nothing is stored before the save";
    const json& saved = run.dumps[3];
    EXPECT_EQ(saved["record"]["level"], 37);
    EXPECT_EQ(saved["record"]["levelLoop"], 37);
    EXPECT_EQ(saved["record"]["retryButton"], true);
    EXPECT_TRUE(saved["panels"]["devtool"]) << "the level loads 0.1 s after the save";
    // The level file stands in for every listed level here; the menu closed shows the new scene.
    const json& next = run.dumps[4];
    EXPECT_FALSE(next["panels"]["devtool"]);
    EXPECT_EQ(next["record"]["level"], 37);
    EXPECT_EQ(next["labels"]["fps"], "60 FPS") << "switched on for the rest of the run";
}

// A mistyped name is answered from the dump's own `buttons`: what a tap reaches now, the likely one first.
TEST_F(PlayThrough, AMistypedTapNamesTheButtonItLikelyMeant) {
    // The command stands on the script's second line, hence "stdin:2". DevToolButton is not among
    // the names offered, because this run is not a development run.
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4\n", "wait 1\ntap PlayButon\n");
    EXPECT_EQ(run.errors, "stdin:2: tap: no button named 'PlayButon' (did you mean 'PlayButton'?); reachable "
                          "now: PlayButton, OpenShopButton, SettingsButton\n");
}

TEST_F(PlayThrough, WidgetCommandsRefuseWhatTheyCannotDo) {
    dev = true;
    PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4\n",
                       "wait 1\nchoose DevToolLevel 3\ntap DevToolButton\nchoose DevToolLevel 100000\n"
                       "toggle DevToolSave\nslide DevToolSlider0 51\nchoose DevToolRetry 0\n");
    EXPECT_EQ(run.errors,
              "stdin:2: choose: the button 'DevToolLevel' cannot be pressed now; reachable now: PlayButton, "
              "OpenShopButton, SettingsButton, DevToolButton\n"
              "stdin:4: choose: 'DevToolLevel' has 100 options, numbered from 0\n"
              "stdin:5: toggle: 'DevToolSave' is not a switch\n"
              "stdin:6: slide: 'DevToolSlider0' runs from -50 to 50\n"
              "stdin:7: choose: 'DevToolRetry' is not a drop-down list\n");
}

// The keys W and L and the debug menu's corner are a developer's: a player's run (no --dev) ignores them.
TEST_F(PlayThrough, TheDevelopmentToolsWorkOnlyInADevelopmentRun) {
    struct Case {
        const char* input;
        bool dev;
        const char* state;
        bool menu;
    };
    const Case cases[] = {
        {"key W", false, "GameManager_Start", false},
        {"key L", false, "GameManager_Start", false},
        {"tap DevToolButton", false, "GameManager_Start", false},
        {"key W", true, "GameManager_GameOverWin", false},
        {"key L", true, "GameManager_GameOverLose", false},
        {"tap DevToolButton", true, "GameManager_Start", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + (c.dev ? " with --dev" : " without --dev"));
        std::filesystem::remove_all(dir / "data");
        // The fixture lives through all cases, so the switch is set anew for each, before `Play`
        // reads it.
        dev = c.dev;
        PlayRun run = Play("Tower 0,Tower 1\nPlayer=10,Normal=4\n",
                           std::string("wait 1\ntap PlayButton\n") + c.input + "\nframes 2\ndump\n");
        ASSERT_EQ(run.dumps.size(), 1u) << run.errors;
        EXPECT_EQ(run.dumps[0]["state"], c.state);
        EXPECT_EQ(run.dumps[0]["panels"]["devtool"], c.menu);
        EXPECT_EQ(run.dumps[0]["record"]["coin"], 0) << "nothing paid";
        // One side is made a std::string because comparing two C strings with == would compare
        // their addresses. Only the tap counts as refused: a key that a player's run ignores is no
        // error and leaves the status at 0.
        bool refused = c.input == std::string("tap DevToolButton") && !c.dev;
        EXPECT_EQ(run.status, refused ? 1 : 0) << "a corner with no button to tap is refused";
    }
}

// The SDK demo scene, once the SDKs are up (consent asked for at 0.5 s, the services answer later).
const char* kDemoUp = "wait 3\n";

// The same button is tapped twice, and only the clock differs. The first tap comes before any
// gameplay has been counted and shows nothing; the second follows 40 s counted between the start
// and the pause button. The run stays well under the limit of 120 s set in `Play`.
TEST_F(PlayThrough, SdkDemoInterstitialWaitsForTheGameplayClockAsAtALevelEnd) {
    PlayRun run =
        Play("Tower 0,Tower 1\nPlayer=10,Normal=4\n",
             std::string(kDemoUp) + "tap DemoShowInterstitial\nframes 5\ndump\n"
                                    "tap DemoInterstitialStartTime\nwait 40\ntap DemoInterstitialPauseTime\n"
                                    "tap DemoShowInterstitial\nframes 5\ndump\n",
             "sdk-demo");
    ASSERT_EQ(run.dumps.size(), 2u) << run.errors;
    EXPECT_EQ(run.dumps[0]["scene"], "sdk-demo");
    EXPECT_FALSE(run.dumps[0]["panels"]["ad"]) << "no gameplay counted yet";
    EXPECT_TRUE(run.dumps[1]["panels"]["ad"]) << "40 s of counted gameplay";
}

// Each tap must arrive in two places: as an entry on the scene's logger and as a progression
// event. The wording differs, "Failed" and "Completed" on the logger against "fail" and "complete"
// in the event, and the event writes level 3 with four digits as "Level-0003".
TEST_F(PlayThrough, SdkDemoLevelEventsAreSentAndEchoedOnTheLogger) {
    PlayRun run =
        Play("Tower 0,Tower 1\nPlayer=10,Normal=4\n",
             std::string(kDemoUp) + "dump\ntap OnLevelStart\ntap OnLevelFail\ntap OnLevelComplete\ndump\n",
             "sdk-demo");
    ASSERT_EQ(run.dumps.size(), 2u) << run.errors;
    EXPECT_EQ(run.dumps[0]["logger"], json::array());
    EXPECT_EQ(
        run.dumps[1]["logger"],
        json::parse(R"([{"type":"Log","title":"Progression","message":"Reporting Level 3 Start"},)"
                    R"({"type":"Log","title":"Progression","message":"Reporting Level 3 Failed"},)"
                    R"({"type":"Log","title":"Progression","message":"Reporting Level 3 Completed"}])"));
    std::vector<std::string> progressions;
    // The dump's list holds the events of the other services too, so the progression events are
    // picked out by name; their order is kept.
    for (const json& event : run.dumps[1]["events"])
        if (event["name"] == "progression")
            progressions.push_back(event["params"]["status"].get<std::string>() + " " +
                                   event["params"]["progression"].get<std::string>());
    EXPECT_EQ(progressions,
              (std::vector<std::string>{"start Level-0003", "fail Level-0003", "complete Level-0003"}));
}

namespace {

const char* kDuel = "Tower 0,Tower 1\nPlayer=10,Normal=9\n";

// Whether a tap by this name would reach its button at the time of the dump.
bool Lists(const json& dump, const std::string& button) {
    const json& buttons = dump["buttons"];
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

} // namespace

// For each panel, the script opens it, presses what lies under it, presses back, and leaves it if
// back did not close it, with a dump after opening, after back and at the end. A new panel belongs
// in `cases`. Its `reachable` list must name the buttons in the dump's order, since the two lists
// are compared as a whole. An empty `open` is for a panel that comes up by itself.
TEST_F(PlayThrough, EveryPanelHoldsThePressesUnderItAndTheDumpListsOnlyWhatATapReaches) {
    struct Case {
        std::string panel, services, open;
        json reachable;
        bool closesOnBack;
        std::string leave; // how the player gets past a panel that back does not close
    };
    const Case cases[] = {
        {"settings",
         "",
         "tap SettingsButton\n",
         {"VibrationButton", "SoundButton", "VolumeSlider", "ManageDataButton", "ReportButton",
          "CloseSettingsButton"},
         true,
         ""},
        {"rate", "", "", {"RateSubmitButton", "RateCancelButton", "RateNoThanksButton"}, true, ""},
        {"shop",
         "",
         "tap OpenShopButton\n",
         {"ShopTile:Classic", "ShopTile:Wood", "ShopTile:Brick", "ShopTile:Stone", "ShopTile:Candy",
          "ShopTile:Crystal", "ShopTile:Gold", "SelectedButton", "CloseShopButton"},
         true,
         ""},
        {"consent",
         "consent.region=eea",
         "",
         {"ConsentPolicyLink", "ConsentYesButton", "ConsentNoButton"},
         false,
         "tap ConsentYesButton\n"},
        // Left alone, the player gets an idle-time advert; it cannot be closed for its first seconds.
        {"ad", "ads.idle_seconds=2", "wait 3\n", {"AdCreativeButton"}, false, "wait 6\ntap AdCloseButton\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // One fixture serves all the cases, so the world is renewed and the folder changed for
        // each; otherwise the record and the attempts of one panel would reach into the next.
        world_.Renew();
        dir = temp.path() / c.panel;
        std::filesystem::create_directories(dir);
        // The tenth level start behind this one: the rate prompt opens at this one.
        StoreRecord(R"({"setABVarient":true})");
        // Goes into the store opened just above and so needs the `Save` that follows. With 1 the
        // rate prompt stays away from the other panels' cases.
        engine::Prefs::SetInt("LevelAttempts", c.panel == "rate" ? 10 : 1);
        ASSERT_TRUE(engine::Prefs::Save());
        services = c.services.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.services};
        // Under the panel: PLAY, the gear, and a drag of the hero.
        const std::string under = "press 360 1080\nframes 2\nrelease 360 1080\nframes 2\n"
                                  "press 70 90\nframes 2\nrelease 70 90\nframes 2\n"
                                  "drag-hero 1 0 0\n";
        PlayRun run = Play(kDuel, "wait 1.2\n" + c.open + "dump\n" + under + "key Escape\nframes 2\ndump\n" +
                                      c.leave + "frames 30\ndump\n");
        ASSERT_EQ(run.dumps.size(), 3u) << run.errors;
        EXPECT_EQ(run.errors, "");
        const json &open = run.dumps[0], &back = run.dumps[1], &after = run.dumps[2];
        EXPECT_EQ(open["panels"][c.panel], true);
        EXPECT_EQ(open["buttons"], c.reachable);
        EXPECT_EQ(back["panels"][c.panel], !c.closesOnBack) << "what back does to it";
        EXPECT_EQ(after["panels"][c.panel], false);
        // Nothing under the panel took a press: PLAY is still offered, no settings opened, the hero stayed.
        EXPECT_TRUE(Lists(after, "PlayButton")) << after["buttons"];
        EXPECT_EQ(after["panels"]["settings"], false);
        // Compares everything the dump says about the hero, so a drag that moved it or started a
        // fight would show.
        EXPECT_EQ(after["hero"], open["hero"]);
    }
}

// Back is pressed four times. The first finds the advert before its close button and changes
// nothing; 6 s later the second closes it, the third closes the settings, and the fourth, with
// nothing open, quits. The script has four dumps, but the last comes after the quit and so is
// never written, which leaves three.
TEST_F(PlayThrough, BackClosesTheTopmostPanelFirstAndQuitsOnlyWithNoneOpen) {
    services = {"ads.idle_seconds=2"};
    // An idle-time advert comes over the open settings window.
    PlayRun run =
        Play(kDuel, "wait 1.2\ntap SettingsButton\nwait 4\nkey Escape\ndump\nwait 6\nkey Escape\ndump\n"
                    "key Escape\ndump\nkey Escape\ndump\ntap PlayButton\n");
    ASSERT_EQ(run.dumps.size(), 3u) << "the run goes on after the last back: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "") << "the commands after quitting are not run";
    // The advert first and the settings second, so a single comparison checks both for one dump.
    auto shown = [&](size_t i) {
        return std::make_pair(run.dumps[i]["panels"]["ad"].get<bool>(),
                              run.dumps[i]["panels"]["settings"].get<bool>());
    };
    EXPECT_EQ(shown(0), std::make_pair(true, true)) << "back closes no advert before its close button would";
    EXPECT_EQ(shown(1), std::make_pair(false, true));
    EXPECT_EQ(shown(2), std::make_pair(false, false));
    // Quitting saves, as closing the window does.
    engine::Prefs::Open((dir / "data").string());
    // No record was stored beforehand, so the 1 is this run's own level start. Opening the store
    // again reads it from disk, not from what the run had in memory.
    EXPECT_EQ(engine::Prefs::GetInt("LevelAttempts", 0), 1);
}
