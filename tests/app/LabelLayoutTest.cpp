// The start frame of every shipped level as the player first sees it: no power label crosses another, a
// floor or a figure, and the two towers in view with their labels stay on the screen, below the map strip and
// above PLAY. Tall levels keep it so wherever the camera comes to rest as the bot plays them through, and in
// a climb up a tall tower to its win.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/HeadlessRunner.h"
#include "app/LevelLayout.h"
#include "app/ScreenLayout.h"
#include "content/Game.h"
#include "content/levels/LevelLists.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "tests/support/BoundedRun.h"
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

// The map strip shown over a level's start ends here, PLAY and SHOP begin here (screen pixels).
constexpr double kMapStripBottom = 338;
constexpr double kPlayTop = 1010;
// In play: the level bar with its progress dots above, the banner's strip below.
constexpr double kLevelBarBottom = 200;
constexpr double kBannerTop = 1180;
// At the start the hero's floors stand this far from the left edge, so the plinth under them shows whole.
constexpr double kHeroTowerRoom = 20;

// Every fault of one frame, in the player's terms; empty when it is laid out well. `start`: the frame
// also shows the first two towers whole below the map strip.
std::string LayoutFaults(const Json& screen, bool start = true) {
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
        for (const Json& figure : screen.value("figures", Json::array()))
            if (rect.Overlaps(RectOf(figure["rect"])))
                faults << " label " << text << " " << rect << " crosses the figure of " << figure["healt"]
                       << " " << RectOf(figure["rect"]) << ";";
        bool inView = rect.x1 > 0 && rect.x0 < 720;
        if (inView && !rect.OnScreen()) faults << " label " << text << " " << rect << " is cut by the edge;";
    }
    // A caption teaching the first session covers nothing of the level, nor the level bar or the banner.
    const Json captions = screen.contains("captions") ? screen["captions"] : Json::array();
    for (size_t c = 0; c < captions.size(); ++c) {
        Rect rect = RectOf(captions[c]["rect"]);
        std::string text = captions[c]["text"];
        for (size_t d = c + 1; d < captions.size(); ++d)
            if (rect.Overlaps(RectOf(captions[d]["rect"])))
                faults << " caption '" << text << "' " << rect << " crosses caption '"
                       << captions[d]["text"].get<std::string>() << "';";
        for (const auto& [label, at] : labels)
            if (rect.Overlaps(at))
                faults << " caption '" << text << "' " << rect << " covers label " << label << ";";
        for (size_t t = 0; t < towers.size(); ++t)
            for (size_t f = 0; f < towers[t].size(); ++f)
                if (rect.Overlaps(RectOf(towers[t][f])))
                    faults << " caption '" << text << "' " << rect << " covers floor " << f << " of tower "
                           << t << ";";
        if (rect.y0 < kLevelBarBottom || rect.y1 > kBannerTop)
            faults << " caption '" << text << "' " << rect << " is over the level bar or the banner;";
    }
    for (size_t t = 0; t < (start ? std::min<size_t>(2, towers.size()) : 0); ++t)
        for (size_t f = 0; f < towers[t].size(); ++f) {
            Rect floor = RectOf(towers[t][f]);
            if (!floor.OnScreen())
                faults << " floor " << f << " of tower " << t << " " << floor << " leaves the screen;";
            else if (t == 0 && floor.x0 < kHeroTowerRoom)
                faults << " floor " << f << " of the hero's tower " << floor << " leaves its plinth at the edge;";
            else if (floor.y0 < kMapStripBottom)
                faults << " floor " << f << " of tower " << t << " " << floor << " runs behind the map;";
            else if (floor.y1 > kPlayTop)
                faults << " floor " << f << " of tower " << t << " " << floor << " stands behind PLAY;";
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

// Takes the screen each time the camera has come to rest somewhere new while nothing with a power label
// moves: no figure dragged, fighting or falling, no floor sliding, no number counting. (The bot takes its
// reward before the camera frames a win; the scripted climb below checks that pose.)
class RestingFrames : public engine::Component {
  public:
    // The bot moves four frames after the last tween ends; labels that keep over heads settle with the
    // floors and camera under them, some frames before.
    // The bot moves four frames after the last tween has ended, and a label pressed under a floor that
    // slides or grows moves with it until then.
    static constexpr int kStillFrames = 4;
    std::shared_ptr<std::vector<Json>> frames = std::make_shared<std::vector<Json>>();

    void OnAfterFrame() override {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        engine::Vec3 eye = camera->transform()->position();
        // Where the labels are seen: they keep their place on the screen over a head as the camera
        // settles, so the last slow frames of a glide move them in the world by more than the camera.
        double labels = 0;
        for (engine::Text* text : engine::FindObjectsOfType<engine::Text>())
            if (text->worldSpace && text->isActiveAndEnabled()) {
                engine::Vec3 at = camera->WorldToScreenPoint(text->transform()->position());
                labels += double(at.x) * 3 + double(at.y) * 7;
            }
        bool still = engine::Vec3::Distance(eye, eye_) < 1e-4f && std::fabs(labels - labels_) < 0.05f &&
                     engine::Tween::ActiveCount() == 0;
        eye_ = eye;
        labels_ = labels;
        still_ = still ? still_ + 1 : 0;
        if (still_ != kStillFrames || (taken_ && engine::Vec3::Distance(eye, taken_.value()) < 0.5f)) return;
        taken_ = eye;
        Json frame = app::ScreenLayout(app::LevelLayout());
        frame["camera"] = Json::array({eye.x, eye.y, eye.z});
        frames->push_back(std::move(frame));
    }

  private:
    engine::Vec3 eye_;
    double labels_ = 0;
    int still_ = 0;
    std::optional<engine::Vec3> taken_;
};

// The bot plays `level` once through; the frames at which the camera rested.
std::vector<Json> RestingFramesOfAPlay(const std::string& level) {
    auto frames = std::make_shared<std::vector<Json>>();
    testsupport::TempDir data{"layout"};
    app::HeadlessOptions options;
    options.dataDir = data.str();
    options.levelFile = level;
    options.autoplay = true;
    auto start = [&frames](const app::HeadlessOptions& o, std::string& error) {
        if (!content::StartGame({testsupport::SourceDataFolder(), o.levelFile, o.sceneName}, error))
            return false;
        engine::GameObject* watcher = engine::CreateObject("Resting Frames");
        engine::DontDestroyOnLoad(watcher);
        frames = watcher->AddComponent<RestingFrames>()->frames;
        return true;
    };
    std::istringstream in;
    std::ostringstream out, err;
    int status = testsupport::RunBounded(options, start, in, out, err);
    EXPECT_EQ(status, 0) << err.str();
    return *frames;
}

// The tallest shipped levels (six towers, seven rows, upgrades that grow the hero's tower) and a boss.
TEST(LabelLayout, TallLevelsStayLaidOutWhereverTheCameraRests) {
    testsupport::TestWorld world;
    for (const char* name : {"control_100", "control_095", "a_100", "a_010"}) {
        std::vector<Json> frames =
            RestingFramesOfAPlay(testsupport::SourceDataFolder() + "/levels/" + name + ".csv");
        // A pose for each tower taken over at least.
        EXPECT_GE(frames.size(), 2u) << name;
        for (const Json& frame : frames)
            EXPECT_EQ(LayoutFaults(frame, false), "") << name << " with the camera at " << frame["camera"];
    }
}

// A new player's first levels, each as the first level played on a fresh folder: the hand's caption and
// every element's, wherever the camera rests while they show, cover nothing of the level.
TEST(LabelLayout, TheCaptionsOfTheFirstLevelsCoverNothing) {
    testsupport::TestWorld world;
    int shown = 0;
    for (const char* list : {"a.txt", "control.txt"}) {
        std::vector<std::string> names;
        std::string error;
        ASSERT_TRUE(content::ReadLevelList(testsupport::SourceDataFolder() + "/levels/" + list, names, error))
            << error;
        names.resize(std::min<size_t>(names.size(), 15));
        for (const std::string& name : names)
            for (const Json& frame :
                 RestingFramesOfAPlay(testsupport::SourceDataFolder() + "/levels/" + name + ".csv")) {
                shown += frame["captions"].size();
                std::string faults = LayoutFaults(frame, false);
                EXPECT_EQ(faults.find(" caption '"), std::string::npos) << name << ":" << faults;
            }
    }
    EXPECT_GT(shown, 0) << "some caption should have been up at a resting frame";
}

// A hero climbing a finish tower of seven floors, floor by floor as the ones below are taken out, then
// the camera framing the win over the tall hero's tower beside it.
TEST(LabelLayout, AClimbUpATallTowerAndItsWinStayLaidOut) {
    testsupport::TestWorld world;
    testsupport::TempDir dir{"layout"};
    std::string level = dir.str() + "/tall.csv";
    std::ofstream(level) << "Tower 0,Tower 1\nPlayer=100,Normal=1\n,Normal=2\n,Normal=3\n,Normal=4\n"
                            ",Normal=5\n,Normal=6\n,Normal=7\n";
    // Each floor left behind is taken out while four or more stand, so the next is floor 1 until then.
    std::string script = "wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nwait 2\ndump\n";
    for (int step = 0; step < 5; ++step)
        script += "drag-hero 1 1 0\nwait 2\ndump\n";
    script += "drag-hero 1 2 0\nwait 3\ndump\n";
    std::vector<Json> dumps = testsupport::PlayDumps(level, script);
    ASSERT_EQ(dumps.size(), 7u);
    EXPECT_TRUE(dumps.back()["panels"]["win"].get<bool>()) << "the climb wins the level";
    for (size_t i = 0; i < dumps.size(); ++i)
        EXPECT_EQ(LayoutFaults(dumps[i]["screen"], false), "")
            << "dump " << i << ", hero " << dumps[i]["hero"];
}

// Four upgrade floors slide in under a hero who took a tower over above its bottom floor, lifting it four
// floors: the camera goes back with the tower, keeping the hero below the settings button.
TEST(LabelLayout, AHeroLiftedByUpgradeFloorsStaysInViewAndWithinReach) {
    testsupport::TestWorld world;
    testsupport::TempDir dir{"layout"};
    std::string level = dir.str() + "/lifted.csv";
    std::ofstream(level) << "Tower 0,Tower 1,Tower 2\nPlayer=10,,Normal=1\n,,\n,Normal=2,\n,Upgrade=+=1,\n"
                            ",Upgrade=+=1,\n,Upgrade=+=1,\n,Upgrade=+=1,\n";
    std::vector<Json> dumps =
        testsupport::PlayDumps(level, "wait 1\ntap PlayButton\ndrag-hero 1 2 0\nwait 5\ndump\n");
    ASSERT_EQ(dumps.size(), 1u);
    const Json& lifted = dumps[0];
    ASSERT_EQ(lifted["hero"]["tower"], 1);
    ASSERT_EQ(lifted["hero"]["floor"], 6) << "under the hero: the bottom floor, four upgrades, an empty one";
    EXPECT_EQ(LayoutFaults(lifted["screen"], false), "");
    constexpr double kSettingsBottom = 135; // the button at the top left ends here
    for (const Json& label : lifted["screen"]["labels"])
        if (label["text"] == "12") {
            EXPECT_GT(RectOf(label["rect"]).y0, kSettingsBottom) << label;
        }
}

// The check itself: a label pushed into the floor above is caught.
TEST(LabelLayout, ALabelOverAFloorIsAFault) {
    Json screen = Json::parse(R"({"labels": [{"text": "18", "rect": [100, 300, 150, 340]},
                                             {"text": "7", "rect": [400, 300, 420, 340]}],
                                  "floors": [[[50, 330, 330, 360]], []]})");
    EXPECT_NE(LayoutFaults(screen).find("label 18"), std::string::npos);
    EXPECT_EQ(LayoutFaults(screen).find("label 7"), std::string::npos);
}

TEST(LabelLayout, ACaptionOverALabelAFloorOrTheLevelBarIsAFault) {
    struct Case {
        const char* rect;
        const char* fault; // "" for none
    };
    const Case cases[] = {
        {"[20, 212, 700, 268]", ""},
        {"[20, 290, 700, 346]", "covers label 18"},
        {"[20, 340, 700, 396]", "covers floor 0 of tower 0"},
        {"[20, 180, 700, 236]", "is over the level bar or the banner"},
        {"[20, 1150, 700, 1206]", "is over the level bar or the banner"},
    };
    const char* twoAtOnce = R"({"labels": [], "floors": [],
                                 "captions": [{"name": "TutorialCaption", "text": "Drag", "rect": [20, 212, 700, 268]},
                                              {"name": "Caption", "text": "Hi", "rect": [20, 212, 700, 268]}]})";
    EXPECT_NE(LayoutFaults(Json::parse(twoAtOnce), false).find("crosses caption 'Hi'"), std::string::npos);
    for (const Case& c : cases) {
        Json screen = Json::parse(std::string(R"({"labels": [{"text": "18", "rect": [100, 300, 150, 340]}],
                                                  "floors": [[[50, 350, 330, 380]]],
                                                  "captions": [{"name": "Caption", "text": "Hi", "rect": )") +
                                  c.rect + "}]}");
        std::string faults = LayoutFaults(screen, false);
        if (*c.fault)
            EXPECT_NE(faults.find(c.fault), std::string::npos) << c.rect << ": " << faults;
        else
            EXPECT_EQ(faults, "") << c.rect;
    }
}

// And a label sitting on a head: the figure's own or a neighbour's.
TEST(LabelLayout, ALabelOverAFigureIsAFault) {
    Json screen = Json::parse(R"({"labels": [{"text": "19", "rect": [100, 300, 150, 340]},
                                             {"text": "88", "rect": [400, 300, 440, 340]}],
                                  "floors": [],
                                  "figures": [{"healt": 19, "rect": [95, 335, 160, 400]},
                                              {"healt": 88, "rect": [390, 341, 450, 400]}]})");
    EXPECT_NE(LayoutFaults(screen).find("label 19"), std::string::npos);
    EXPECT_EQ(LayoutFaults(screen).find("label 88"), std::string::npos);
}

} // namespace
