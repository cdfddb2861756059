/*
 * Scripts of frame, tap, pointer, key, drag and dump commands are run through app::RunHeadless,
 * and its exit status, error text, JSON dumps, frame count and stored preferences are checked. The
 * fixture supplies the streams, a temporary data folder and a small scene; each Run renews the
 * engine world first and leaves it standing, so a test can look up the probe, camera or clock
 * afterwards. The probe records the input seen per frame, which ties a command to the exact frames
 * it takes. Options and click counts carry over between runs in one test, while the output streams
 * are emptied. The last test drives the real executable over pipes instead, to check that answers
 * come before input ends.
 */
#include "app/HeadlessRunner.h"
#include "tests/support/TestWorld.h"

#include "battle/Character.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Transform.h"

#include "core/EventManager.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/PngFile.h"
#include "tests/render/RenderTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Writes down what the engine's input looks like in every frame.
class InputProbe : public engine::Component {
  public:
    struct Seen {
        int64_t frame;
        bool down, held, up;
        engine::Vec2 position;
        bool keyDown, keyHeld;
    };
    // One entry per OnFrame call, so an index counts frames since the probe was created; the tests
    // use it to find the frame of a given command.
    std::vector<Seen> frames;

    void OnFrame() override {
        frames.push_back({engine::Time::frameCount(), engine::Input::GetPointerDown(),
                          engine::Input::GetPointer(), engine::Input::GetPointerUp(),
                          engine::Input::pointerPosition(), engine::Input::GetKeyDown("W"),
                          engine::Input::GetKey("W")});
    }
};

// The button listeners write here through raw pointers, so the counts must outlive any click. Run
// does not reset them.
struct Clicks {
    int go = 0;
    int off = 0;
    int hidden = 0;
};

engine::Button* AddButton(const std::string& name, engine::Vec2 center, int* counter) {
    engine::GameObject* object = engine::CreateObject(name);
    auto* button = object->AddComponent<engine::Button>();
    button->center = center;
    button->size = {100, 50};
    button->AddListener([counter] { ++*counter; });
    return button;
}

// A tower at world x with one floor of free hero slots at the given x offsets.
TowerManager* AddTower(const std::string& name, float x, const std::vector<float>& slotOffsets) {
    // Slots are placed at world x plus their offset: the tower at x = 2 with offsets -0.5 and 0.5
    // gets slots at 1.5 and 2.5. The order of the offsets is the slot number that drag-hero takes.
    engine::GameObject* root = engine::CreateObject(name);
    root->transform()->SetPosition({x, 0, 0});
    auto* manager = root->AddComponent<TowerManager>();
    auto* floor = engine::CreateObject("Floor", root->transform())->AddComponent<Tower>();
    floor->towerManager = manager;
    for (float offset : slotOffsets) {
        engine::GameObject* slotObject = engine::CreateObject("Slot", floor->transform());
        slotObject->transform()->SetPosition({x + offset, 0, 0});
        auto* slot = slotObject->AddComponent<Slot>();
        slot->slotType = slot->startSlotType = SlotType::Friendly;
        slot->tower = floor;
        floor->slots.push_back(slot);
    }
    manager->towerDatas.push_back({0, 0, floor});
    return manager;
}

// Two towers, a hero on the left one, a drag plane at the slots' depth and a play button.
void BuildDragScene() {
    engine::GameObject* camera = engine::CreateObject("Camera");
    camera->transform()->SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>();
    constexpr int kHeroLayer = 8;
    auto* plane = engine::CreateObject("DragPlane")->AddComponent<engine::BoxCollider>();
    // Thin in z and centred at z = 0, so a ray that hits it lands within 0.005 of the depth of the
    // slots and the hero.
    plane->size = {100, 100, 0.01f};
    AddTower("Home", -2, {0});
    AddTower("Away", 2, {-0.5f, 0.5f});

    engine::GameObject* heroObject = engine::CreateObject("Hero");
    heroObject->layer = kHeroLayer;
    heroObject->transform()->SetPosition({-2, 0, 0});
    auto* collider = heroObject->AddComponent<engine::BoxCollider>();
    // The collider's centre is half a unit above the hero's feet, which is why the drag test
    // expects the press at (-2, 0.5, 0) and not at the hero's own position.
    collider->center = {0, 0.5f, 0};
    auto* hero = heroObject->AddComponent<Character>();
    hero->slotType = hero->startSlotType = SlotType::Friendly;
    hero->healt = 3;
    hero->boxCollider = collider;
    // The hero's own layer is taken out of the mask, so a movement ray passes through its collider
    // and can reach the drag plane behind it.
    hero->movementLayers = engine::Physics::kDefaultRaycastLayers & ~engine::Physics::LayerMask(kHeroLayer);

    auto* play = engine::CreateObject("Play")->AddComponent<engine::Button>();
    play->center = {360, 1200};
    play->AddListener([] { EventManager::PlayGame.Raise(); });
    engine::CreateObject("Probe")->AddComponent<InputProbe>();
}

class Headless : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override {
        options_.dataDir = dir_;
        // "-" makes the runner read its script from the input stream, which Run fills from its
        // string. Tests that use a script file replace this.
        options_.scriptFile = "-";
    }

    // A scene of our own: a camera, three buttons (one pressable), an input probe.
    app::SceneStarter TinyScene() {
        return [this](const app::HeadlessOptions&, std::string&) {
            engine::SceneManager::RegisterScene("Tiny", [this] {
                engine::CreateObject("Camera")->AddComponent<engine::Camera>();
                AddButton("Go", {100, 100}, &clicks_.go);
                // Two different ways of not being pressable: this button is active but not
                // interactable, while the next is interactable but sits on an inactive object.
                AddButton("Off", {300, 100}, &clicks_.off)->interactable = false;
                AddButton("Hidden", {500, 100}, &clicks_.hidden)->gameObject()->SetActive(false);
                engine::CreateObject("Probe")->AddComponent<InputProbe>();
                // A value set during the run, by which a test can tell whether the storage was
                // written at the end.
                engine::Prefs::SetInt("visited", 1);
                engine::Log::Write("tiny scene built");
            });
            engine::SceneManager::LoadScene("Tiny");
            return true;
        };
    }

    int Run(const std::string& script, const app::SceneStarter& start) {
        std::istringstream in(script);
        // Emptied here so that a second Run in the same test is checked against its own output
        // alone.
        out_.str("");
        err_.str("");
        world_.Renew(app::GameWorldDef()); // as a new process; kept after the run to look into
        return app::RunHeadless(world_.world(), options_, start, in, out_, err_);
    }
    int Run(const std::string& script) { return Run(script, TinyScene()); }

    // Parses each line of standard output as one JSON value. A line that is not JSON makes the
    // parser throw, so these tests also require that nothing but dumps is printed there.
    std::vector<nlohmann::ordered_json> Dumps() const {
        std::vector<nlohmann::ordered_json> dumps;
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);)
            dumps.push_back(nlohmann::ordered_json::parse(line));
        return dumps;
    }

    // A file that cannot be opened gives an empty string, the same as an empty file, so "" stands
    // for nothing having been stored.
    std::string PrefsText() const {
        std::ifstream in(fs::path(dir_) / "prefs.json");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Must stay above dir_, whose initialiser reads it: members are initialised in the order they
    // are declared. It also owns the folder that dir_ names.
    testsupport::TempDir temp_{"headless"};
    std::string dir_ = temp_.str();
    app::HeadlessOptions options_;
    Clicks clicks_;
    std::ostringstream out_, err_;
};

} // namespace

TEST_F(Headless, TapClicksOnlyAPressableButtonAndGoesOnToFailAtTheEnd) {
    // Status 1 means that commands were refused but the script ran to its end; the last tap and
    // the dump still take effect after four refusals.
    EXPECT_EQ(Run("frames 1\ntap Go\ntap Off\ntap Hidden\ntap Ghost\ntap Goo\ntap Go\ndump\n"), 1);
    EXPECT_EQ(clicks_.go, 2);
    EXPECT_EQ(clicks_.off, 0);
    EXPECT_EQ(clicks_.hidden, 0);
    // Each refusal names what a tap reaches now, the dump's `buttons`, and the nearest of them.
    EXPECT_EQ(err_.str(), "stdin:3: tap: the button 'Off' cannot be pressed now; reachable now: Go\n"
                          "stdin:4: tap: the button 'Hidden' cannot be pressed now; reachable now: Go\n"
                          "stdin:5: tap: no button named 'Ghost'; reachable now: Go\n"
                          "stdin:6: tap: no button named 'Goo' (did you mean 'Go'?); reachable now: Go\n");
    // Each tap is a press frame and a release frame; refused taps take none.
    ASSERT_EQ(Dumps().size(), 1u);
    // One frame from the first command and two for each of the two accepted taps: 1 + 2 * 2 = 5.
    EXPECT_EQ(Dumps()[0]["frame"], 5);
}

TEST_F(Headless, PointerAndKeyCommandsReachTheEngineInput) {
    ASSERT_EQ(Run("press 10 20\nmove 30 40\nrelease 50 60\nkey W\nframes 1\n"), 0);
    auto* probe = engine::FindObjectOfType<InputProbe>();
    ASSERT_NE(probe, nullptr);
    // Press, move and release take one frame each, the key takes two, and the last command adds
    // one: 3 + 2 + 1 = 6.
    ASSERT_EQ(probe->frames.size(), 6u);
    const auto& f = probe->frames;
    EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
    EXPECT_EQ(f[0].position, (engine::Vec2{10, 20}));
    EXPECT_TRUE(!f[1].down && f[1].held && !f[1].up);
    EXPECT_EQ(f[1].position, (engine::Vec2{30, 40}));
    // In the release frame the pointer already counts as not held; only the up flag is set, and
    // the position is that of the release.
    EXPECT_TRUE(!f[2].down && !f[2].held && f[2].up);
    EXPECT_EQ(f[2].position, (engine::Vec2{50, 60}));
    // The key is down in one frame and up in the next.
    EXPECT_TRUE(f[3].keyDown && f[3].keyHeld);
    EXPECT_TRUE(!f[4].keyDown && !f[4].keyHeld);
    EXPECT_FALSE(f[5].up || f[5].keyHeld);
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Headless, TheFirstBadLineOfStandardInputStopsTheRun) {
    EXPECT_EQ(Run("# warm up\n\nwait 0.5\ndrag-hero 0 0 0\ndump\nframes x\ndump\n"), 2);
    EXPECT_EQ(err_.str(),
              "stdin:4: drag-hero: no tower 0 (the level has 0 towers)\n"
              "stdin:6: bad value 'x' for frames (expected a whole number of frames, 0 or more)\n");
    ASSERT_EQ(Dumps().size(), 1u);
    // Half a second at 60 frames a second; the refused drag took no frame.
    EXPECT_EQ(Dumps()[0]["frame"], 30);
    EXPECT_EQ(PrefsText(), "") << "a stopped run does not write the storage at its end";

    EXPECT_EQ(Run("frames 2\nfly 1\ndump\n"), 2);
    EXPECT_EQ(err_.str(), "stdin:2: unknown command 'fly'\n");
    EXPECT_EQ(out_.str(), "");
}

TEST_F(Headless, MaxSecondsEndsTheRunAndTheStorageIsWritten) {
    options_.maxSeconds = 1;
    fs::path script = fs::path(dir_) / "in-time.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runner opens it.
    std::ofstream(script) << "dump\nwait 0.5\ndump\nwait 0.5\n";
    options_.scriptFile = script.string();
    // The two waits add up to exactly the limit, 30 + 30 = 60 frames, so reaching the limit on the
    // script's last frame still counts as finishing.
    EXPECT_EQ(Run(""), 0) << "a script that ends in time";
    EXPECT_EQ(err_.str(), "");
    options_.scriptFile = "-";
    // Asks for 30 + 300 frames under a limit of 60: the second wait is cut short after 30 of its
    // frames and the status is 3.
    EXPECT_EQ(Run("dump\nwait 0.5\ndump\nwait 5\ndump\n"), 3);
    EXPECT_EQ(err_.str(), "floorfall: --max-seconds 1 reached; the run stopped before its end\n");
    // The last dump would come after the game clock has run out.
    ASSERT_EQ(Dumps().size(), 2u);
    EXPECT_EQ(Dumps()[1]["frame"], 30);
    EXPECT_EQ(engine::Time::frameCount(), 60);
    engine::Prefs::Open(dir_);
    EXPECT_EQ(engine::Prefs::GetInt("visited"), 1);
}

TEST_F(Headless, WithoutAScriptRunsTheTimeGiven) {
    // An empty name means no script at all, unlike "-", so the dump handed to the input stream has
    // no effect.
    options_.scriptFile.clear();
    EXPECT_EQ(Run("dump\n"), 0); // the input stream is not read
    EXPECT_EQ(out_.str(), "");
    // With the time limit left at its default the run lasts 600 frames, 10 seconds at 60 a second.
    // Below, 0.25 seconds gives 15.
    EXPECT_EQ(engine::Time::frameCount(), 600);

    options_.maxSeconds = 0.25;
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(engine::Time::frameCount(), 15);
}

// The picture is of the size asked, the run laid out for that shape (a 390 x 844 phone shows 139 design
// pixels more above the design screen).
TEST_F(Headless, TheScreenshotIsOfTheSizeAskedAndLaidOutForItsShape) {
    struct Case {
        int width, height;
        // The expected top of the visible area in design pixels. At 390 x 844 the width sets the
        // scale, 390 / 720 = 0.5417, so the height covers 844 / 0.5417 = 1558.2 design pixels;
        // half of the 278.2 beyond 1280 lies above the design screen, hence -139.08. At 960 x 1280
        // the height sets the scale and nothing is added on top.
        float top;
    };
    // The cases share one file name but no two share a size, so a picture left over from the case
    // before would fail the size checks.
    options_.screenshotFile = (fs::path(dir_) / "shot.png").string();
    for (const Case& c : {Case{720, 1280, 0}, Case{390, 844, -139.08f}, Case{960, 1280, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        options_.screenshotWidth = c.width;
        options_.screenshotHeight = c.height;
        if (Run("frames 2\n") != 0) SKIP_OR_FAIL_WITHOUT_GL(err_.str());
        render::RgbaImage image;
        std::string error;
        ASSERT_TRUE(render::ReadPng(options_.screenshotFile, image, error)) << error;
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_NEAR(engine::Camera::visibleArea().top, c.top, 0.05f);
    }
}

TEST_F(Headless, AScriptFileWithABadLineIsRefusedBeforeAnyFrame) {
    fs::path script = fs::path(dir_) / "moves.txt";
    // Line ends are CR LF, and the expected messages quote 'hop' without a carriage return, so the
    // reader has to strip it. Both bad lines are expected in one go because a file is checked
    // whole before the start, whereas standard input stops at the first one it reaches.
    std::ofstream(script) << "frames 2\r\ndump\r\nhop\r\nwait 1 2\r\ndump\r\n";
    options_.scriptFile = script.string();
    // Set by the wrapped starter, to show that the scene was not even asked for.
    bool started = false;
    auto start = [&](const app::HeadlessOptions& o, std::string& error) {
        started = true;
        return TinyScene()(o, error);
    };
    EXPECT_EQ(Run("", start), 2);
    EXPECT_EQ(err_.str(), script.string() + ":3: unknown command 'hop'\n" + script.string() +
                              ":4: wait takes 1 argument (S), got 2\n");
    EXPECT_EQ(out_.str(), "") << "not even the dump before the bad line";
    EXPECT_FALSE(started);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "prefs.json"));

    std::ofstream(script) << "frames 2\r\n# fine\r\ndump\r\n";
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(err_.str(), "");
    ASSERT_EQ(Dumps().size(), 1u);
    EXPECT_EQ(Dumps()[0]["frame"], 2);
}

TEST_F(Headless, RefusedStartOrMissingScriptTouchesNothingSaved) {
    engine::Prefs::Open(dir_);
    engine::Prefs::SetInt("coin", 5);
    ASSERT_TRUE(engine::Prefs::Save());
    const std::string before = PrefsText();
    // Guards the later comparisons: if nothing had been stored, two empty texts would match and
    // prove nothing.
    ASSERT_NE(before, "");

    auto refuse = [](const app::HeadlessOptions&, std::string& error) {
        // The starter reports its reason through this string, and the runner is expected to print
        // it as it stands, with no prefix, and return 2.
        error = "levels/bad.csv:3:2: unknown key 'Dragon'";
        return false;
    };
    EXPECT_EQ(Run("dump\n", refuse), 2);
    EXPECT_EQ(err_.str(), "levels/bad.csv:3:2: unknown key 'Dragon'\n");
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(PrefsText(), before);

    options_.scriptFile = (fs::path(dir_) / "absent.txt").string();
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(err_.str(), "floorfall: cannot read the script '" + options_.scriptFile +
                              "': cannot open the file: No such file or directory\n");
    EXPECT_EQ(PrefsText(), before);
}

TEST_F(Headless, DragHeroGlidesFromTheHeroToTheSlotAndSeatsIt) {
    auto start = [](const app::HeadlessOptions&, std::string&) {
        engine::SceneManager::RegisterScene("Drag", BuildDragScene);
        engine::SceneManager::LoadScene("Drag");
        return true;
    };
    // The three drags at the end name a missing tower, floor and slot in turn. Each is refused
    // without taking a frame, so they change the status to 1 but not the probe's frame count.
    ASSERT_EQ(Run("frames 5\ntap Play\ndump\ndrag-hero 1 0 1\ndump\ndrag-hero 2 0 0\ndrag-hero 1 1 0\n"
                  "drag-hero 1 0 2\n",
                  start),
              1);
    EXPECT_EQ(err_.str(), "stdin:6: drag-hero: no tower 2 (the level has 2 towers)\n"
                          "stdin:7: drag-hero: tower 1 has no floor 1 (it has 1 floor)\n"
                          "stdin:8: drag-hero: floor 0 of tower 1 has no slot 2 (it has 2 slots)\n");
    auto dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["hero"]["tower"], 0);
    EXPECT_EQ(dumps[1]["hero"]["tower"], 1);
    EXPECT_EQ(dumps[1]["hero"]["floor"], 0);
    EXPECT_EQ(dumps[1]["hero"]["slot"], 1);
    // A press, 18 moves, the release and one frame to settle.
    EXPECT_EQ(dumps[1]["frame"].get<int>() - dumps[0]["frame"].get<int>(), 21);

    auto* camera = engine::Camera::Main();
    auto* probe = engine::FindObjectOfType<InputProbe>();
    ASSERT_TRUE(camera && probe);
    engine::Vec3 heroPoint = camera->WorldToScreenPoint({-2, 0.5f, 0});
    // Slot 1 of the right tower: the tower's x of 2 plus the offset 0.5.
    engine::Vec3 slotPoint = camera->WorldToScreenPoint({2.5f, 0, 0});
    const auto& f = probe->frames;
    // Five frames and a two-frame tap come before the drag, so its press is entry 7; the drag
    // itself adds 21.
    ASSERT_EQ(f.size(), 7u + 21u);
    const auto* press = &f[7];
    EXPECT_TRUE(press[0].down);
    EXPECT_NEAR(press[0].position.x, heroPoint.x, 1e-3);
    EXPECT_NEAR(press[0].position.y, heroPoint.y, 1e-3);
    // Halfway through the glide the pointer is halfway there.
    EXPECT_NEAR(press[9].position.x, (heroPoint.x + slotPoint.x) / 2, 1e-3);
    EXPECT_TRUE(press[18].held && !press[18].up);
    EXPECT_NEAR(press[18].position.x, slotPoint.x, 1e-3);
    EXPECT_TRUE(press[19].up);
    EXPECT_NEAR(press[19].position.y, slotPoint.y, 1e-3);
}

namespace {

// The executable with a pipe on each end, for a driver that waits for each answer before sending more.
class Driven {
  public:
    Driven(const std::string& bin, const std::vector<std::string>& args) {
        int toChild[2], fromChild[2];
        // On failure pid_ stays -1, which started() reports as false.
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, 2);
            // The originals must go once they are duplicated. Above all, if the child kept the
            // write end of its own input pipe, it would not see the end of input when the parent
            // closes its copy.
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], devNull})
                close(fd);
            std::vector<char*> argv{const_cast<char*>(bin.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(bin.c_str(), argv.data());
            // Reached only if execv fails. _exit leaves the child at once, without running the
            // exit handlers and stream flushes it inherited from the test process.
            _exit(127);
        }
        close(toChild[0]);
        // With the parent's copy of the write end closed, a read returns end of file once the
        // child has exited, instead of waiting on.
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
    ~Driven() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        // Covers a test that returns early on a failed assertion: the child is killed and then
        // reaped. The flag keeps this from signalling a process already waited for, whose id could
        // have been reused.
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Send(const std::string& text) {
        // A partial write counts as a failure. The assertion returns from Send alone, so the
        // calling test carries on after it.
        ASSERT_EQ(write(in_, text.data(), text.size()), ssize_t(text.size()));
    }
    // One line of output, or "" when none comes within the timeout.
    std::string ReadLine(int timeoutMs = 20000) {
        std::string line;
        char c = 0;
        while (true) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return "";
            // Reads one byte at a time so that nothing past the line feed is taken out of the pipe
            // and lost to the next call. The timeout applies to each byte; a timeout drops a
            // partial line, while end of file returns it.
            if (read(out_, &c, 1) != 1) return line;
            if (c == '\n') return line;
            line += c;
        }
    }
    int CloseAndWait() {
        // Closing the pipe is what tells the child its input has ended, so it has to come before
        // the wait, which has no timeout.
        close(in_);
        in_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        // The exit status, or -1 if a signal ended the process.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // True once the fork has worked, even if the program could not be executed; that shows up
    // later as an empty answer and a status of 127.
    bool started() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    bool waited_ = false;
};

} // namespace

TEST_F(Headless, ExecutableAnswersEachLineOfStandardInputAsItArrives) {
    const char* bin = std::getenv("FLOORFALL_BIN");
    if (!bin) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
    Driven game(bin, {"play", "--headless", "--data-dir", dir_, "--script", "-"});
    ASSERT_TRUE(game.started());
    // Each answer is read before the next command is written: nothing may wait for the end of input.
    game.Send("frames 3\ndump\n");
    // A timeout yields "", which the parser rejects by throwing, so a program that holds back its
    // answer fails the test here.
    nlohmann::json first = nlohmann::json::parse(game.ReadLine());
    EXPECT_EQ(first["frame"], 3);
    game.Send("wait 1\ndump\n");
    nlohmann::json second = nlohmann::json::parse(game.ReadLine());
    // The clock runs on between commands: 3 frames plus one second of 60.
    EXPECT_EQ(second["frame"], 63);
    EXPECT_EQ(game.CloseAndWait(), 0);
    // End of input is a clean end: the storage is on disk.
    EXPECT_TRUE(fs::exists(fs::path(dir_) / "prefs.json"));
}
