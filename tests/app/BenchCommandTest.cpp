// `floorfall bench --short`: every figure of the performance table is there, an idle level's frame
// allocates nothing, and a headless run loads no display, sound or HTTP library. Times are printed, never
// checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"

namespace {

TEST(Bench, ShortRunPrintsEveryFigureAndAnIdleFrameAllocatesNothing) {
    const char* bin = std::getenv("FLOORFALL_BIN");
    // The path names the built program that the bench is given through --binary, so a run started
    // by hand without it is skipped and does not count as a failure.
    if (!bin) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
    std::ostringstream out, err;
    int status = app::Main({"bench", "--short", "--json", "--binary", bin}, out, err);
    // Stops here on a failed run, since what was printed then need not be JSON and the parse below
    // would throw. Both streams go into the message because either may hold the reason.
    ASSERT_EQ(status, 0) << err.str() << out.str();
    nlohmann::json report = nlohmann::json::parse(out.str());
    std::set<std::string> figures;
    for (const auto& row : report["rows"]) {
        std::string figure = row["figure"];
        figures.insert(figure);
        // For these two figures zero is the wanted result, so they must really have been measured.
        // A row that was only skipped could otherwise pass with an empty value. If either is
        // renamed in the report it falls to the branch below, and the list of wanted names then
        // catches it.
        if (figure == "allocations per idle frame" ||
            figure == "display, sound and HTTP libraries loaded headless") {
            ASSERT_TRUE(row["measured"].get<bool>()) << row["note"];
            EXPECT_EQ(row["value"].get<double>(), 0) << figure << ": " << row["note"];
        } else if (row["measured"].get<bool>()) {
            // Only the sign is checked, so a slow machine cannot fail the test, and a row marked
            // as not measured passes whatever its value.
            EXPECT_GT(row["value"].get<double>(), 0) << figure;
        }
    }
    // Names must match the report letter for letter. Rows beyond these are accepted, so a new
    // figure is covered only once it is added here.
    for (const char* wanted : {"headless, autoplay 20 levels, game time / CPU time",
                               "engine step per frame, idle shipped level",
                               "allocations per idle frame",
                               "level build, 80x20 floors",
                               "level build, 80x20 / 40x20",
                               "window frame work during a fight / empty window",
                               "window CPU per frame, all threads / empty window",
                               "window first frame / empty window",
                               "window resident memory / empty window",
                               "headless resident memory (peak)",
                               "display, sound and HTTP libraries loaded headless",
                               "stripped binary",
                               "event raise / libsigc++ 3 signal emit",
                               "tween update / libtweeny step",
                               "title: instructions per frame / reference frame",
                               "fight: instructions per frame / reference frame",
                               "win panel: instructions per frame / reference frame",
                               "fight: window frame work / reference frame",
                               "win panel: window CPU per frame, all threads / reference frame",
                               "window first frame / reference frame",
                               "window resident memory / reference frame"})
        EXPECT_TRUE(figures.count(wanted)) << "missing: " << wanted;
}

// The flag is refused before any measuring matters, so this needs no built program and runs
// outside ctest too. The text is compared whole, with the hint on its second line.
TEST(Bench, RefusesAnUnknownFlagInOneLine) {
    std::ostringstream out, err;
    EXPECT_EQ(app::Main({"bench", "--fast"}, out, err), 2);
    EXPECT_EQ(
        err.str(),
        "floorfall: bench takes --short, --json and --binary FILE, not '--fast'\nsee floorfall --help\n");
}

} // namespace
