// The start frame of every shipped level as the player first sees it: no power label crosses another or
// a floor, and the two towers in view with their labels stay on the screen, below the map strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/Game.h"
#include "content/levels/LevelLists.h"
#include "tests/support/HeadlessPlay.h"
#include "tests/support/SourceData.h"
#include "tests/support/TestWorld.h"

namespace {

using Json = nlohmann::ordered_json;

struct Rect {
    double x0, y0, x1, y1;
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool OnScreen() const { return x0 >= 0 && y0 >= 0 && x1 <= 720 && y1 <= 1280; }
};

Rect RectOf(const Json& r) {
    return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

// The dump once the camera has come to rest on the first two towers.
Json StartFrame(const std::string& level) {
    std::vector<Json> dumps = testsupport::PlayDumps(level, "wait 2.5\ndump\n");
    return dumps.empty() ? Json() : dumps.front();
}

// The map strip shown over a level's start ends here (screen pixels).
constexpr double kMapStripBottom = 338;

// Every fault of one frame, in the player's terms; empty when it is laid out well.
std::string LayoutFaults(const Json& screen) {
    std::ostringstream faults;
    std::vector<std::pair<std::string, Rect>> labels;
    for (const Json& label : screen["labels"])
        labels.push_back({label["text"].get<std::string>(), RectOf(label["rect"])});
    const Json& towers = screen["floors"];
    for (size_t i = 0; i < labels.size(); ++i) {
        const auto& [text, rect] = labels[i];
        for (size_t j = i + 1; j < labels.size(); ++j)
            if (rect.Overlaps(labels[j].second))
                faults << " label " << text << " " << rect << " crosses label " << labels[j].first << " "
                       << labels[j].second << ";";
        for (size_t t = 0; t < towers.size(); ++t)
            for (size_t f = 0; f < towers[t].size(); ++f)
                if (rect.Overlaps(RectOf(towers[t][f])))
                    faults << " label " << text << " " << rect << " crosses floor " << f << " of tower " << t
                           << ";";
        bool inView = rect.x1 > 0 && rect.x0 < 720;
        if (inView && !rect.OnScreen()) faults << " label " << text << " " << rect << " is cut by the edge;";
    }
    for (size_t t = 0; t < std::min<size_t>(2, towers.size()); ++t)
        for (size_t f = 0; f < towers[t].size(); ++f) {
            Rect floor = RectOf(towers[t][f]);
            if (!floor.OnScreen())
                faults << " floor " << f << " of tower " << t << " " << floor << " leaves the screen;";
            else if (floor.y0 < kMapStripBottom)
                faults << " floor " << f << " of tower " << t << " " << floor << " runs behind the map;";
        }
    return faults.str();
}

TEST(LabelLayout, NoShippedLevelStartsWithALabelAcrossAnotherOrAFloor) {
    testsupport::TestWorld world; // a quiet log; each level runs in a world of its own
    int checked = 0;
    for (const char* list : {"a.txt", "control.txt"}) {
        std::vector<std::string> names;
        std::string error;
        ASSERT_TRUE(content::ReadLevelList(testsupport::SourceDataFolder() + "/levels/" + list, names, error))
            << error;
        for (const std::string& name : names) {
            Json dump = StartFrame(testsupport::SourceDataFolder() + "/levels/" + name + ".csv");
            ASSERT_TRUE(dump.is_object()) << name << ": no dump";
            const Json& screen = dump["screen"];
            ASSERT_FALSE(screen["labels"].empty()) << name << ": no label was laid out (is the font there?)";
            EXPECT_EQ(LayoutFaults(screen), "") << name;
            ++checked;
        }
    }
    EXPECT_GE(checked, 200);
}

// The check itself: a label pushed into the floor above is caught.
TEST(LabelLayout, ALabelOverAFloorIsAFault) {
    Json screen = Json::parse(R"({"labels": [{"text": "18", "rect": [100, 300, 150, 340]},
                                             {"text": "7", "rect": [400, 300, 420, 340]}],
                                  "floors": [[[50, 330, 330, 360]], []]})");
    EXPECT_NE(LayoutFaults(screen).find("label 18"), std::string::npos);
    EXPECT_EQ(LayoutFaults(screen).find("label 7"), std::string::npos);
}

} // namespace
