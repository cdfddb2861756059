// A world owns a run: what it made goes with it, a new one starts from nothing, and its definition sets
// the frame, the physics and the screen.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/ModelRegistry.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/engine/World.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

// Kept outside any world because the last notes are written while a world is being torn down, and
// they are read after it has gone. A test that reads it clears it first.
std::vector<std::string> notes;

struct Noter : Component {
    void OnDisable() override { notes.push_back(gameObject()->name() + " disabled"); }
    void OnDestroy() override { notes.push_back(gameObject()->name() + " destroyed"); }
    // Never finishes by itself, so it is still waiting when its world ends.
    Routine Forever() {
        for (;;)
            co_await NextFrame();
    }
    // The wait comes first so that the exception is thrown when a later frame resumes the routine,
    // not inside the call that starts it.
    Routine Fails() {
        co_await NextFrame();
        throw std::runtime_error("the floor list is empty");
    }
};

// Stands for data kept in a world through Local. Its destructor notes the moment that data is
// released, which places it in order against the component hooks.
struct Marker {
    std::string name;
    ~Marker() { notes.push_back(name + " local gone"); }
};

TEST(World, EndingItDestroysWhatItMadeAndTheNextStartsFromNothing) {
    notes.clear();
    // Declared outside the block so that the reference outlives the first world and can be tried
    // in the second.
    Ref<Noter> kept;
    {
        World first;
        Log::SetEcho(false);
        auto* noter = CreateObject("Old")->AddComponent<Noter>();
        kept = noter;
        // The routine, tween, press, saved number, log line and local that follow are all left in
        // place, so each has something that could leak into the next world.
        noter->StartRoutine(noter->Forever());
        Tween::MoveX(noter->transform(), 5, 10);
        Input::QueuePointerDown({10, 10});
        Prefs::SetInt("coins", 3);
        Log::Write("from the first world");
        World::Current().Local<Marker>().name = "first";
        Engine::StepFrames(3);
        EXPECT_EQ(Time::frameCount(), 3);
    }
    // Objects go before the world's locals, so a component's OnDestroy can still use a local. The
    // order of the notes is part of the check.
    EXPECT_EQ(notes, (std::vector<std::string>{"Old disabled", "Old destroyed", "first local gone"}));

    World second;
    Log::SetEcho(false);
    EXPECT_FALSE(kept) << "a reference from the old world finds nothing in the new one";
    EXPECT_TRUE(FindObjectsOfType<Noter>().empty());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_TRUE(Log::TakeRecent().empty());
    // Queued input is only read by a frame, so one has to run before an absent pointer means
    // anything.
    Engine::Step();
    EXPECT_FALSE(Input::GetPointer()) << "input queued in the old world stays there";
    // The second world makes its own Marker, whose name starts empty instead of reading "first".
    EXPECT_EQ(World::Current().Local<Marker>().name, "");
}

TEST(World, AnInnerWorldHandsBackTheOuterOne) {
    testsupport::TestWorld outer;
    GameObject* object = CreateObject("Outer");
    Ref<GameObject> ref = object;
    {
        // Building a world makes it the current one, and its destructor gives that place back to
        // the world before it. Worlds must therefore end in the reverse order of their making,
        // which nested blocks ensure.
        World inner;
        EXPECT_EQ(&World::Current(), &inner);
        EXPECT_EQ(FindObject("Outer"), nullptr);
        EXPECT_EQ(ref.get(), nullptr) << "looked up in the current world";
        CreateObject("Inner");
    }
    EXPECT_EQ(&World::Current(), &outer.world());
    // The reference was never cleared: it gave nothing inside the inner world because it looks
    // itself up in whichever world is current, and it works again here.
    EXPECT_EQ(ref.get(), object);
    EXPECT_EQ(FindObject("Inner"), nullptr);
}

// The stream is taken by reference so that the draws advance the caller's own stream. The wide
// range makes two different streams unlikely to agree by chance.
std::vector<int> Draws(engine::RandomStream& stream, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(stream.Range(0, 1000000));
    return draws;
}

TEST(World, WhatARunDrawsOrRegistersStaysInItsWorld) {
    // An unseeded stream gives the sequence a new world should begin with; the two lists are the
    // references for the checks below.
    engine::RandomStream unseeded;
    const std::vector<int> fresh = Draws(unseeded, 3);
    engine::RandomStream seeded(99);
    const std::vector<int> ninetyNine = Draws(seeded, 4);
    {
        World first;
        Random::InitState(99);
        // One draw is thrown away, so the outer stream stands at its second number. After the
        // inner world ends it must go on with numbers 2 to 4 of the seed 99 sequence, which shows
        // it was neither moved nor restarted.
        Random::Range(0, 1000000);
        ModelRegistry::Shared().Register("Crate", [](const ModelInput&, std::vector<ModelPart>&) {});
        {
            World inner;
            EXPECT_EQ(Draws(Random::Stream(), 3), fresh) << "an inner world has a stream of its own";
            EXPECT_EQ(ModelRegistry::Shared().Find("Crate"), nullptr);
        }
        EXPECT_EQ(Draws(Random::Stream(), 3), std::vector<int>(ninetyNine.begin() + 1, ninetyNine.end()))
            << "the inner world's draws did not move the outer one's";
        EXPECT_NE(ModelRegistry::Shared().Find("Crate"), nullptr);
    }
    World second;
    EXPECT_EQ(Draws(Random::Stream(), 3), fresh) << "the next world starts from the default seed";
    EXPECT_EQ(ModelRegistry::Shared().Find("Crate"), nullptr);
}

TEST(World, AnEngineCallWithoutALiveWorldSaysSoAndStops) {
    // EXPECT_DEATH runs the call in a child process and matches its error output, so the test
    // itself goes on. No world may be alive at this point.
    EXPECT_DEATH(Random::value(), "engine: called without a live world");
    EXPECT_DEATH(CreateObject("Nowhere"), "engine: called without a live world");
    Ref<GameObject> kept;
    {
        World gone;
        kept = CreateObject("Gone");
    }
    // Unlike the calls above, resolving a reference does not stop the process.
    EXPECT_EQ(kept.get(), nullptr) << "a look-up without a world reads as none";
}

TEST(World, TheDefinitionSetsTheFrameThePhysicsAndTheScreen) {
    WorldDef def;
    def.headlessFrame = 0.1f;
    def.physics.step = 0.05f;
    def.screenWidth = 360;
    def.screenHeight = 640;
    testsupport::TestWorld world(def);
    // Frames of 0.1 s start at 0, 0.1 and 0.2, so after three steps the clock reads 0.2 and not
    // 0.3.
    Engine::StepFrames(3);
    EXPECT_NEAR(Time::time(), 0.2, 1e-6) << "the clock is the start of the third frame";
    EXPECT_EQ(Time::fixedDeltaTime(), 0.05f);
    EXPECT_EQ(Camera::screenWidth(), 360);

    GameObject* eye = CreateObject("Eye");
    Camera* camera = eye->AddComponent<Camera>();
    // A point straight ahead of the camera lands in the middle of the screen, so the 360 by 640
    // size from the definition gives 180 and 320.
    Vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 180, 1e-3);
    EXPECT_NEAR(centre.y, 320, 1e-3);
}

TEST(World, ARoutineEndedByAnExceptionLogsWhatItSaid) {
    testsupport::TestWorld world;
    auto* noter = CreateObject("Tower 3")->AddComponent<Noter>();
    RoutineHandle handle = noter->StartRoutine(noter->Fails());
    // Resumes the routine past its wait and into the throw. The exception ends the routine but
    // does not leave Step.
    Engine::Step();
    EXPECT_FALSE(handle.IsRunning());
    std::vector<std::string> lines = Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Routine ended by an exception in Tower 3: the floor list is empty");
}

} // namespace
