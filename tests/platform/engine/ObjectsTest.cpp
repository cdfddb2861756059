// Objects, references, hierarchy, routines' lifetimes and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Its three counters let a test compare exact numbers of routine steps and of enable and disable
// calls, so a hook that runs twice or is missed shows up as well as one that never runs.
struct Counter : Component {
    int ticks = 0;
    int enables = 0;
    int disables = 0;
    // Counts before it waits, so StartRoutine alone brings ticks to 1 and each resumed frame adds
    // one more. The loop has no exit of its own: it ends only when the engine stops the routine.
    Routine Count() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

class Objects : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so this member is constructed before the test body
    // and destroyed after it.
    testsupport::TestWorld world_;
};

TEST_F(Objects, ReferenceReadsNoneOnceDestroyed) {
    GameObject* object = CreateObject("figure");
    Counter* counter = object->AddComponent<Counter>();
    Ref<GameObject> ref(object);
    Ref<Counter> componentRef(counter);
    // The slot numbers are copied out now because neither pointer may be used once the step below
    // has carried out the destroy.
    const uint32_t objectSlot = object->Id().index, counterSlot = counter->Id().index;

    Destroy(object);
    EXPECT_TRUE(ref) << "a destroy takes effect at the end of the frame";
    Engine::Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(componentRef);

    // The slots are reused by new objects; the old references must not see them.
    std::vector<uint32_t> taken;
    GameObject* next = nullptr;
    // The figure held three slots (object, transform, counter). Four new objects note eight,
    // enough to cover the freed ones without relying on the order in which slots are handed out
    // again.
    for (int i = 0; i < 4; ++i) {
        next = CreateObject("next");
        taken.push_back(next->Id().index);
        taken.push_back(next->transform()->Id().index);
    }
    // Without these two asserts the checks below could pass simply because nobody had reused the
    // slots.
    ASSERT_NE(std::find(taken.begin(), taken.end(), objectSlot), taken.end()) << "the object's slot is taken";
    ASSERT_NE(std::find(taken.begin(), taken.end(), counterSlot), taken.end())
        << "the component's slot is taken";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(Ref<GameObject>(next));
}

// A routine that destroys its own object (or an object above it) carries on to its next wait in a live
// object; the destruction follows at the end of that step.
struct SelfDestroyer : Component {
    // Borrowed from the test. It must be set before Run starts and must outlive the component,
    // since OnDestroy writes through it too.
    std::vector<std::string>* log = nullptr;
    GameObject* victim = nullptr;
    // Starting it runs only to the first wait, so the destroy happens inside an engine step.
    // Reading the object's name right afterwards proves that the object is still alive at that
    // point.
    Routine Run() {
        co_await NextFrame();
        DestroyImmediate(victim);
        log->push_back("carried on in " + gameObject()->name());
        // The step ends at this wait and the destruction follows, so the routine must not be
        // resumed to write the last entry.
        co_await NextFrame();
        log->push_back("never");
    }
    void OnDestroy() override { log->push_back("destroyed"); }
};

TEST_F(Objects, DestroyImmediateFromTheObjectsOwnRoutineWaitsForTheEndOfItsStep) {
    // With false the routine's own object is the victim. With true the routine sits on a child and
    // destroys the parent, so its own object goes with the hierarchy above it.
    for (bool parent : {false, true}) {
        std::vector<std::string> log;
        GameObject* top = CreateObject("top");
        GameObject* holder = parent ? CreateObject("child", top->transform()) : top;
        auto* destroyer = holder->AddComponent<SelfDestroyer>();
        destroyer->log = &log;
        destroyer->victim = top;
        Ref<GameObject> kept = top;
        destroyer->StartRoutine(destroyer->Run());
        // One step resumes the routine and destroys the object; the others give a routine that
        // wrongly survived the chance to log "never".
        Engine::StepFrames(3);
        const std::string where = parent ? "child" : "top";
        // Comparing the whole log checks the order, that OnDestroy ran once, and that nothing came
        // after it.
        EXPECT_EQ(log, (std::vector<std::string>{"carried on in " + where, "destroyed"})) << where;
        EXPECT_FALSE(kept) << where;
    }
    // Anyone else's DestroyImmediate is at once.
    GameObject* other = CreateObject("other");
    Ref<GameObject> ref = other;
    DestroyImmediate(other);
    EXPECT_FALSE(ref);
}

// A base reference may hold any component; turning it into a derived one must be written out.
static_assert(std::is_convertible_v<Ref<Counter>, Ref<Component>>);
static_assert(!std::is_convertible_v<Ref<Component>, Ref<Counter>>);
// Even direct initialisation is refused, so a downcast cannot slip in through an explicit
// constructor.
static_assert(!std::is_constructible_v<Ref<Counter>, Ref<Component>>);
// Counter does not derive from Transform, so no conversion between their references makes sense.
static_assert(!std::is_convertible_v<Ref<Counter>, Ref<Transform>>);

TEST_F(Objects, ReferenceConvertedToItsBaseFollowsTheSameTarget) {
    Counter* counter = CreateObject("figure")->AddComponent<Counter>();
    Ref<Counter> derived(counter);
    // The base reference is made while the target lives and must notice the later destruction by
    // itself, without going through the derived one.
    Ref<Component> base = derived;
    EXPECT_EQ(base.get(), static_cast<Component*>(counter));
    Destroy(counter->gameObject());
    Engine::Step();
    EXPECT_FALSE(base);
}

TEST_F(Objects, DelayedDestroyAndChildren) {
    GameObject* parent = CreateObject("parent");
    GameObject* child = CreateObject("child", parent->transform());
    Counter* counter = child->AddComponent<Counter>();
    Ref<GameObject> childRef(child);
    // The delay is set on the parent only; the reference watches the child, so the test also shows
    // that the whole hierarchy goes when the time comes.
    Destroy(parent, 0.1f);
    Engine::StepFrames(6); // frames at 0 .. 5/60: not yet due
    EXPECT_TRUE(childRef);
    // The seventh frame falls at 6/60 = 0.1 s, exactly when the destroy is due. The eighth leaves
    // room for rounding in that comparison.
    Engine::StepFrames(2);
    EXPECT_FALSE(childRef);
    (void)counter;
}

TEST_F(Objects, RoutineStopsWithInactiveObjectNotWithDisabledComponent) {
    GameObject* object = CreateObject("figure");
    auto* counter = object->AddComponent<Counter>();
    counter->StartRoutine(counter->Count());
    EXPECT_EQ(counter->ticks, 1) << "a started routine runs at once up to its first wait";
    Engine::StepFrames(2);
    EXPECT_EQ(counter->ticks, 3);

    counter->SetEnabled(false);
    Engine::StepFrames(2);
    EXPECT_EQ(counter->ticks, 5) << "disabling the component leaves its routines running";
    EXPECT_EQ(counter->disables, 1);

    counter->SetEnabled(true);
    // Enabling the component again first means that the object's inactivity alone can be what
    // stops the routine here.
    object->SetActive(false);
    Engine::StepFrames(2);
    EXPECT_EQ(counter->ticks, 5) << "an inactive object's routines stop";
    object->SetActive(true);
    Engine::StepFrames(2);
    EXPECT_EQ(counter->ticks, 5) << "and do not come back on reactivation";
    // One call when the component was added, one from SetEnabled(true) and one from
    // SetActive(true) make three.
    EXPECT_EQ(counter->enables, 3);
}

TEST_F(Objects, RoutineStoppedByHandleAndByOwnerDestruction) {
    auto* a = CreateObject("a")->AddComponent<Counter>();
    auto* b = CreateObject("b")->AddComponent<Counter>();
    RoutineHandle ha = a->StartRoutine(a->Count());
    b->StartRoutine(b->Count());
    EXPECT_TRUE(ha.IsRunning());
    a->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    // After the step below b is gone, so only a is read from then on. Its single tick is the one
    // made inside StartRoutine, before the stop.
    Destroy(b->gameObject());
    Engine::StepFrames(3);
    EXPECT_EQ(a->ticks, 1);
}

// A delayed call belongs to the component that asked for it, not to its object.
TEST_F(Objects, DelayedCallsAreFoundByNameAndDieWithTheirComponent) {
    GameObject* object = CreateObject("lock");
    auto* keeper = object->AddComponent<Counter>();
    auto* leaver = object->AddComponent<Counter>();
    int calls = 0;
    // The three calls add 1, 10 and 100, so the final sum tells which of them ran: 1 means only
    // this one did.
    keeper->Invoke("open", 0.1f, [&] { ++calls; });
    keeper->Invoke("shake", 0.1f, [&] { calls += 10; });
    // The same name on another component of the same object: cancelling and lookup go by
    // component, and this call must vanish with its owner.
    leaver->Invoke("open", 0.1f, [&] { calls += 100; });
    EXPECT_TRUE(keeper->IsInvoking("open"));
    EXPECT_FALSE(keeper->IsInvoking("close"));
    keeper->CancelInvoke("shake");
    Destroy(leaver);
    // Twelve frames reach 11/60, about 0.18 s, well past the 0.1 s delay of the calls.
    Engine::StepFrames(12);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(keeper->IsInvoking("open"));
}

TEST_F(Objects, ReparentKeepsWorldPoseOrLocalPose) {
    GameObject* parent = CreateObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalEulerAngles({0, 90, 0});
    parent->transform()->SetLocalScale({2, 2, 2});

    GameObject* kept = CreateObject("kept");
    kept->transform()->SetPosition({1, 2, 3});
    // Passing true keeps the world pose, so the local one is worked out anew: under a parent
    // scaled by 2 the local scale has to become 0.5 for the lossy scale to stay 1.
    kept->transform()->SetParent(parent->transform(), true);
    Vec3 p = kept->transform()->position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(kept->transform()->lossyScale().x, 1, 1e-5);

    GameObject* local = CreateObject("local");
    local->transform()->SetLocalPosition({1, 0, 0});
    local->transform()->SetParent(parent->transform(), false);
    p = local->transform()->position(); // turned 90 degrees about y and scaled by 2: (1,0,0) -> (0,0,-2)
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, -2, 1e-4);

    // Children are listed in the order they were attached, kept before local; moving kept to the
    // end puts it at index 1.
    EXPECT_EQ(parent->transform()->GetChild(0), kept->transform());
    kept->transform()->SetAsLastSibling();
    EXPECT_EQ(parent->transform()->GetChild(1), kept->transform());
}

// A world pose once read is kept: every later move above it must still reach it.
TEST_F(Objects, WorldPoseFollowsEveryMoveAboveItAfterItWasRead) {
    GameObject* root = CreateObject("root");
    GameObject* middle = CreateObject("middle", root->transform());
    GameObject* leaf = CreateObject("leaf", middle->transform());
    leaf->transform()->SetLocalPosition({1, 0, 0});
    // Each call reads the world position again, and so also leaves behind the kept pose that the
    // next move has to make stale.
    auto at = [&] { return leaf->transform()->position(); };
    EXPECT_NEAR(at().x, 1, 1e-5);

    root->transform()->SetLocalPosition({10, 0, 0});
    EXPECT_NEAR(at().x, 11, 1e-5) << "the root moved";
    // The leaf's local x of 1 is tripled by its parent: 10 + 3 * 1 = 13.
    middle->transform()->SetLocalScale({3, 3, 3});
    EXPECT_NEAR(at().x, 13, 1e-5) << "the middle grew";
    root->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(at().x, 10, 1e-4) << "the root turned: (3,0,0) -> (0,0,-3)";
    EXPECT_NEAR(at().z, -3, 1e-4);

    GameObject* other = CreateObject("other");
    other->transform()->SetPosition({-5, 0, 0});
    // The middle keeps its scale of 3 but loses the root's turn and offset, so the leaf lands at
    // -5 + 3 = -2 on x and 0 on z.
    middle->transform()->SetParent(other->transform(), false);
    EXPECT_NEAR(at().x, -2, 1e-4) << "the middle moved to another parent, keeping its local pose";
    EXPECT_NEAR(at().z, 0, 1e-4);
    other->transform()->SetPosition({0, 7, 0});
    EXPECT_NEAR(at().y, 7, 1e-4) << "the new parent moved";
}

TEST_F(Objects, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{350, 10, 0}, Vec3{0, 270, 0}, Vec3{10, 200, 300}}) {
        Vec3 back = Quat::Euler(e).EulerAngles();
        Quat a = Quat::Euler(e), b = Quat::Euler(back);
        // Several angle triples can describe one rotation, so the rotations are compared and not
        // the angles. The absolute value is needed because q and -q are the same rotation.
        EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    Vec3 turned = Quat::Euler(0, 90, 0) * Vec3::Forward();
    EXPECT_NEAR(turned.x, 1, 1e-5) << "a quarter turn about y takes forward to right";
}

TEST_F(Objects, InstantiateRunsHooksAfterTheWholeTemplateIsBuilt) {
    // Records at OnCreate time whether the field that the template fills in was already set.
    struct Wired : Component {
        Ref<GameObject> partner;
        bool sawPartner = false;
        void OnCreate() override { sawPartner = static_cast<bool>(partner); }
    };
    // The component is added before its partner exists. Had OnCreate run inside AddComponent,
    // partner would still be empty and sawPartner would stay false.
    Template figure{"Figure", [](GameObject& root) {
                        Wired* w = root.AddComponent<Wired>();
                        w->partner = CreateObject("Label", root.transform());
                    }};
    GameObject* parent = CreateObject("tower");
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* made = Instantiate(figure, {5, 1, 0}, Quat::Identity(), parent->transform());
    EXPECT_TRUE(made->GetComponent<Wired>()->sawPartner);
    EXPECT_EQ(made->transform()->parent(), parent->transform());
    EXPECT_NEAR(made->transform()->localPosition().y, 1, 1e-5);
    EXPECT_EQ(made->transform()->Find("Label")->gameObject()->name(), "Label");
}

TEST_F(Objects, FindOrderAndKeptAcrossLoads) {
    SceneManager::RegisterScene("level", [] {
        GameObject* a = CreateObject("a");
        a->AddComponent<Counter>();
        CreateObject("a.child", a->transform())->AddComponent<Counter>();
        CreateObject("b")->AddComponent<Counter>();
    });
    SceneManager::LoadScene("level");
    Engine::Step();
    GameObject* keeper = CreateObject("keeper");
    keeper->AddComponent<Counter>();
    DontDestroyOnLoad(keeper);

    auto names = [] {
        std::vector<std::string> out;
        // The expected order puts a child straight after its parent and kept objects after those
        // of the scene.
        for (Counter* c : FindObjectsOfType<Counter>())
            out.push_back(c->gameObject()->name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "a.child", "b", "keeper"}));

    // The reload builds a, a.child and b anew, so keeper is now the oldest of the four yet still
    // comes last: the order does not follow creation.
    SceneManager::LoadScene(0);
    Engine::Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "a.child", "b", "keeper"}));
    EXPECT_EQ(keeper->GetComponent<Counter>()->enables, 1) << "a kept object is not re-enabled by a load";
}

TEST_F(Objects, SecondsWaitUsesTheClockOfTheFrameItBegan) {
    struct Timer : Component {
        // Stays negative until the wait is over, which is how the test tells "not yet" from a real
        // time.
        double resumedAt = -1;
        Routine Wait() {
            co_await Seconds(1.0f);
            resumedAt = Time::time();
        }
    };
    // Moves the clock off its start, so that a wait measured from zero and not from the current
    // frame would give a different result.
    Engine::StepFrames(3);
    auto* timer = CreateObject("timer")->AddComponent<Timer>();
    double started = Time::time();
    timer->StartRoutine(timer->Wait());
    // At 60 frames a second the wait of 1 s is one frame short after 59 steps and ends on the
    // sixtieth.
    Engine::StepFrames(59);
    EXPECT_LT(timer->resumedAt, 0);
    Engine::Step();
    EXPECT_NEAR(timer->resumedAt - started, 1.0, 1e-6);
}

} // namespace
