// The hand-over between states and the forwarding of the frame callbacks to the current one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StatedBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

// Adds nothing, so the tests exercise StatedBehaviour itself.
struct Owner : StatedBehaviour {};

// Notes every hook together with whether it ran while the state was current.
struct Probe : State {
    Probe(Owner* owner, std::string name, std::vector<std::string>& notes)
        : State(owner->gameObject()), owner(owner), name(std::move(name)), notes(notes) {}

    Owner* owner;
    std::string name;
    // A reference to the fixture's list: all probes of a test write into the same one, which makes
    // the order between different states visible.
    std::vector<std::string>& notes;
    // Let a test act from inside a hook, for instance to change the state while the machine is
    // still entering or ticking this one.
    std::function<void(Probe&)> onEnter, onTick;
    int ticks = 0, fixedTicks = 0, lateTicks = 0;

    std::string Name() const override { return name; }
    // Asked inside the hooks, this shows at which point of a hand-over currentState changes.
    bool Current() const { return owner->currentState.get() == this; }
    void OnStateEnter() override {
        notes.push_back(name + " enter" + (Current() ? "" : " (not current)"));
        if (onEnter) onEnter(*this);
    }
    void OnStateExit() override { notes.push_back(name + " exit" + (Current() ? "" : " (not current)")); }
    void Tick() override {
        ++ticks;
        if (onTick) onTick(*this);
    }
    void TickFixed() override { ++fixedTicks; }
    void TickLate() override { ++lateTicks; }
};

class StateMachine : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override { owner = engine::CreateObject("Owner")->AddComponent<Owner>(); }
    std::shared_ptr<Probe> Make(const std::string& name) {
        return std::make_shared<Probe>(owner, name, notes);
    }

    Owner* owner = nullptr;
    std::vector<std::string> notes;
};

// A note gets the suffix "(not current)" when its state was not the current one. The plain texts
// expected here thus prove that A was still current in its exit and B already current in its
// entry.
TEST_F(StateMachine, ExitRunsWhileOldIsCurrentAndEntryOnceNewIs) {
    auto a = Make("A");
    auto b = Make("B");
    owner->SetState(a);
    owner->SetState(b);
    EXPECT_EQ(notes, (std::vector<std::string>{"A enter", "A exit", "B enter"}));
    EXPECT_EQ(owner->currentState, b);
}

// All three flags stay on with no state set, so each frame callback has to cope with an empty
// currentState.
TEST_F(StateMachine, EmptyStateLeavesNothingToForwardTo) {
    auto a = Make("A");
    owner->runUpdate = owner->runFixedUpdate = owner->runLateUpdate = true;
    owner->SetState(a);
    owner->SetState(nullptr);
    EXPECT_EQ(notes, (std::vector<std::string>{"A enter", "A exit"}));
    EXPECT_EQ(owner->currentState, nullptr);
    engine::Engine::StepFrames(3);
    EXPECT_EQ(a->ticks + a->fixedTicks + a->lateTicks, 0);
}

// Setting A notes its entry, whose hook sets B at once: A exits and B enters before the outer
// SetState returns. B must remain current, so the outer call may not put A back afterwards.
TEST_F(StateMachine, NestedSetStateFromEntryExitsAtOnceAndNestedEntryRunsLast) {
    auto a = Make("A");
    auto b = Make("B");
    a->onEnter = [this, b](Probe&) { owner->SetState(b); };
    std::weak_ptr<Probe> weakA = a;
    // Moved in, so the test keeps no reference of its own; otherwise weakA could not expire.
    owner->SetState(std::move(a));
    EXPECT_EQ(notes, (std::vector<std::string>{"A enter", "A exit", "B enter"}));
    EXPECT_EQ(owner->currentState, b);
    EXPECT_TRUE(weakA.expired()) << "the replaced state is dropped once nothing refers to it";
}

// The first step gives tick 1. Of the next four frames, the first gives tick 2, which clears the
// flag, and the other three give none.
TEST_F(StateMachine, FirstTickComesInTheNextFrameAndClearingTheFlagStopsTicks) {
    auto a = Make("A");
    a->onEnter = [this](Probe&) { owner->runUpdate = true; };
    a->onTick = [this](Probe& self) {
        if (self.ticks == 2) owner->runUpdate = false;
    };
    owner->SetState(a);
    EXPECT_EQ(a->ticks, 0) << "no tick during the transition";
    engine::Engine::Step();
    EXPECT_EQ(a->ticks, 1);
    engine::Engine::StepFrames(4);
    EXPECT_EQ(a->ticks, 2);
    EXPECT_EQ(owner->currentState, a);
}

// Half a second makes 30 late ticks, one per frame at 60 frames a second. Fixed ticks follow their
// own clock, so they get just a lower bound. The update flag was not set, so ticks stays 0.
TEST_F(StateMachine, EachCallbackFollowsItsOwnFlag) {
    auto a = Make("A");
    owner->SetState(a);
    owner->runFixedUpdate = true;
    owner->runLateUpdate = true;
    engine::Engine::StepSeconds(0.5);
    EXPECT_EQ(a->ticks, 0);
    EXPECT_EQ(a->lateTicks, 30);
    EXPECT_GT(a->fixedTicks, 20);
    int fixedTicks = a->fixedTicks;
    owner->CancelAllUpdates();
    engine::Engine::StepFrames(5);
    EXPECT_EQ(a->lateTicks, 30);
    EXPECT_EQ(a->fixedTicks, fixedTicks);
}

// With A moved into the owner, SetState(b) drops the machine's stored reference in the middle of
// A's own tick. Something must hold A until the tick returns, or reading self.name would touch
// freed memory.
TEST_F(StateMachine, StateReplacedFromItsOwnTickFinishesTheTick) {
    auto a = Make("A");
    auto b = Make("B");
    bool stillThere = false;
    a->onTick = [this, b, &stillThere](Probe& self) {
        owner->SetState(b);
        stillThere = self.name == "A"; // the replaced state is still alive here
    };
    owner->runUpdate = true;
    owner->SetState(std::move(a));
    engine::Engine::Step();
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(owner->currentState, b);
    EXPECT_EQ(b->ticks, 0) << "the new state ticks from the next frame";
    engine::Engine::Step();
    EXPECT_EQ(b->ticks, 1);
}

// The form with two arguments exits the first state and enters the second without touching
// currentState, for states kept in fields of their own. Either may be null and is then skipped.
TEST_F(StateMachine, FieldStateHandOverLeavesCurrentStateAlone) {
    auto current = Make("C");
    auto field = Make("F");
    auto next = Make("N");
    owner->SetState(current);
    notes.clear();
    owner->SetState(field, next);
    EXPECT_EQ(notes, (std::vector<std::string>{"F exit (not current)", "N enter (not current)"}));
    EXPECT_EQ(owner->currentState, current);
    owner->SetState(nullptr, nullptr);
    EXPECT_EQ(owner->currentState, current);
}

// The call to SetTransform with a foreign transform must have no effect.
TEST_F(StateMachine, StateActsOnItsOwnersTransformOnly) {
    auto a = Make("A");
    engine::GameObject* other = engine::CreateObject("Other");
    a->SetTransform(other->transform());
    EXPECT_EQ(a->transform(), owner->transform());
}

// The name is taken at the first step, not when the component is added, so objName is still empty
// before it.
TEST_F(StateMachine, StartHookTakesTheObjectName) {
    EXPECT_EQ(owner->objName, "");
    engine::Engine::Step();
    EXPECT_EQ(owner->objName, "Owner");
}

} // namespace
