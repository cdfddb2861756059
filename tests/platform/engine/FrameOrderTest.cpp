// What runs when in a frame: one run of a small scene, every hook and wait noted with its frame number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// One probe component writes a note from its hooks, routines, delayed call and tween, and the test
// compares the whole list with the expected order. Each note starts with the frame number, so a
// hook that runs in the right order but a frame late still fails. The probe also drives the run
// from OnFrame: it destroys the victim in frame 2, sets a flag in frame 3 and asks for another
// scene in frame 4. The list is shared by the components and the draw hook, so it is cleared
// before the run.
std::vector<std::string> notes;

void Note(const std::string& what) {
    notes.push_back(std::to_string(Time::frameCount()) + " " + what);
}

struct Victim : Component {
    void OnDisable() override { Note("victim disable"); }
    void OnDestroy() override { Note("victim destroy"); }
};

struct Probe : Component {
    bool flag = false;
    int physicsNotes = 0;

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnStart() override {
        Note("start");
        StartRoutine(Frames());
        StartRoutine(Secs());
        StartRoutine(Eof());
        StartRoutine(WaitFlag());
        Invoke("call", 0.05f, [] { Note("delayed call"); });
        // The tween ends in frame 3, at 2/60 s, a frame before the delayed call and the wait of
        // the same length. It behaves as if its starting frame counted: three frames of 1/60 s
        // make 0.05 s.
        Tween::Float(*this, 0, 1, 0.05f, [](float) {}).OnComplete(*this, [] { Note("tween done"); });
    }
    void OnPhysicsStep() override {
        // Only the first step is noted; the step due at 0.04 s would otherwise add a line in frame
        // 4.
        if (physicsNotes++ == 0) Note("physics step");
    }
    void OnFrame() override {
        Note("frame");
        // Destruction is deferred: the victim's notes come after this frame's OnAfterFrame and
        // before its draw.
        if (Time::frameCount() == 2) Destroy(FindObject("victim"));
        // Routines resume after OnFrame, so the Until wait sees the flag in this same frame.
        if (Time::frameCount() == 3) flag = true;
        // The load does not cut the frame short. Frame 4 runs on to its after-frame hook, and the
        // old scene is taken down at the start of frame 5.
        if (Time::frameCount() == 4) SceneManager::LoadScene("next");
    }
    void OnAfterFrame() override { Note("after frame"); }

    // The body runs up to its first co_await inside StartRoutine, so this note comes before the
    // first "frame".
    Routine Frames() {
        Note("frames: runs at once");
        co_await NextFrame();
        Note("frames: next frame");
    }
    Routine Secs() {
        co_await Seconds(0.05f);
        Note("seconds: 0.05 s");
    }
    // Resumes after the draw. The second wait, begun at the end of frame 1, lasts until the end of
    // frame 2.
    Routine Eof() {
        co_await EndOfFrame();
        Note("end of frame 1");
        co_await EndOfFrame();
        Note("end of frame 2");
    }
    Routine WaitFlag() {
        co_await Until([this] { return flag; });
        Note("until: flag");
    }
};

struct NextSceneProbe : Component {
    void OnCreate() override { Note("next: create"); }
    void OnEnable() override { Note("next: enable"); }
    void OnStart() override { Note("next: start"); }
};

TEST(Engine, FrameOrder) {
    testsupport::TestWorld world;
    notes.clear();
    SceneManager::RegisterScene("first", [] {
        CreateObject("probe")->AddComponent<Probe>();
        CreateObject("victim")->AddComponent<Victim>();
    });
    SceneManager::RegisterScene("next", [] { CreateObject("other")->AddComponent<NextSceneProbe>(); });
    Engine::SetDrawHook([] {
        // Later frames draw without a note, so the expected list has no draw line from frame 3 on.
        if (Time::frameCount() <= 2) Note("draw");
    });
    SceneManager::LoadScene("first");
    Engine::StepFrames(5);
    Engine::SetDrawHook(nullptr);

    // Frame times: 1 at 0 s, 2 at 1/60, 3 at 2/60 (first 50 Hz step), 4 at 3/60 = 0.05 s.
    std::vector<std::string> expected = {
        "1 create",         "1 enable",
        "1 start",          "1 frames: runs at once",
        "1 frame",          "1 after frame",
        "1 draw",           "1 end of frame 1",
        "2 frame",          "2 frames: next frame",
        "2 after frame",    "2 victim disable",
        "2 victim destroy", "2 draw",
        "2 end of frame 2", "3 physics step",
        "3 frame",          "3 until: flag",
        "3 tween done",     "3 after frame",
        "4 frame",          "4 seconds: 0.05 s",
        "4 delayed call",   "4 after frame",
        "5 disable",        "5 destroy",
        "5 next: create",   "5 next: enable",
        "5 next: start",
    };
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "next");
}

} // namespace
