// Handler lists: order, each connection ending its own handler, and what a raise sees when the list changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

// Connects handlers to events, raises them, ends connections in various ways and compares what was
// called with what should have been. Plain listeners write into the shared list `heard`, so one
// expected vector pins both the calls and their order; a test that raises more than once clears
// the list in between. Components count their calls instead and are made in the fixture's world,
// where the handlers of EventManager live too. A handler is heard only while its Connection is
// kept, so the tests hold each one in a variable, a vector or a Connections member for as long as
// it should count.
std::vector<std::string> heard;

// Two operations of one signature with different texts, so a result shows which receiver and which
// operation ran. Declare listeners before their connections: locals are destroyed in reverse
// order, so the connections then end first.
struct Listener {
    std::string name;
    void Hear(int value) { heard.push_back(name + ":" + std::to_string(value)); }
    void Other(int value) { heard.push_back(name + " other:" + std::to_string(value)); }
};

struct BaseListener {
    virtual ~BaseListener() = default;
    void Hear(int) { heard.push_back("base"); }
};
struct SecondBase {
    virtual ~SecondBase() = default;
    int padding = 0;
};
// With SecondBase first, the BaseListener part normally lies at an offset inside the object, so
// its address differs from that of the whole. A Connect that kept the receiver's address without
// converting it to the base would call Hear with a wrong `this`.
struct DerivedListener : SecondBase, BaseListener {};

// Subscribes while enabled, as every component of the game does.
struct GameOverListener : engine::Component {
    int wins = 0;
    // Must stay paired with the Clear in OnDisable: without it, disabling and enabling would leave
    // two handlers, and one win would count as 2.
    void OnEnable() override { events += EventManager::GameOver.Connect(this, &GameOverListener::GameOver); }
    void OnDisable() override { events.Clear(); }
    void GameOver(bool win) { wins += win ? 1 : 0; }
    Connections events;
};

// Connects once and never lets go by hand.
struct Keeper : engine::Component {
    int calls = 0;
    void OnCreate() override { events += EventManager::PlayGame.Connect(this, &Keeper::Count); }
    void Count() { ++calls; }
    // Destroyed together with the component, and that alone ends the subscription.
    Connections events;
};

// Holds no connection itself; the test keeps it, so the connection can outlive the component.
struct Forgetful : engine::Component {
    int calls = 0;
    void Count() { ++calls; }
};

class EventBus : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    // `heard` is a global and outlasts the fixture, so entries of an earlier test would otherwise
    // show up in this one.
    void SetUp() override { heard.clear(); }
};

TEST_F(EventBus, HandlersRunAtOnceInAddOrderWithTheirArguments) {
    EventManager::ChangeTowerMesh.Raise("Stone", 0.5f, true); // nobody listens: nothing happens
    std::vector<std::string> calls;
    int owner = 0;
    // Declared after `calls` and `owner`, which the handlers refer to, so the handlers end before
    // those go.
    Connections kept;
    kept += EventManager::ChangeTowerMesh.Connect(&owner, [&](std::string name, float duration, bool locked) {
        calls.push_back("first " + name + " " + std::to_string(duration) + (locked ? " locked" : ""));
        EventManager::SetChest.Raise(7); // a nested raise completes before the outer one goes on
    });
    // Connected after the handler that raises it, yet in time: the lambda above looks for chest
    // handlers only when it runs.
    kept += EventManager::SetChest.Connect(
        &owner, [&](int coin) { calls.push_back("chest " + std::to_string(coin)); });
    kept += EventManager::ChangeTowerMesh.Connect(
        &owner, [&](std::string name, float, bool) { calls.push_back("second " + name); });
    EventManager::ChangeTowerMesh.Raise("Stone", 0.5f, true);
    // The chest entry stands between the two others because the nested raise ran to its end inside
    // the first handler. std::to_string writes a float with six decimals, hence 0.500000.
    EXPECT_EQ(calls, (std::vector<std::string>{"first Stone 0.500000 locked", "chest 7", "second Stone"}));
}

TEST_F(EventBus, EachConnectionEndsItsOwnHandlerOnly) {
    Event<int> event;
    Listener a{"a"}, b{"b"};
    Connection first = event.Connect(&a, &Listener::Hear);
    Connection second = event.Connect(&b, &Listener::Hear);
    // An equal receiver and operation are not merged with `first`: the event now holds both, and
    // each has its own connection.
    Connection again = event.Connect(&a, &Listener::Hear);
    Connection other = event.Connect(&a, &Listener::Other);
    again.Disconnect(); // the same receiver and operation as `first`, which stays
    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "b:1", "a other:1"}));

    heard.clear();
    // Only its address matters, as the receiver that both lambdas share.
    int tag = 0;
    Connection x = event.Connect(&tag, [](int v) { heard.push_back("x" + std::to_string(v)); });
    Connection four = event.Connect(&tag, [](int v) { heard.push_back("4:" + std::to_string(v)); });
    x.Disconnect(); // one receiver, two connections: only this one ends
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "b:2", "a other:2", "4:2"}));
}

TEST_F(EventBus, AReceiverIsCalledThroughTheBaseThatNamesTheOperation) {
    Event<int> event;
    DerivedListener listener;
    Connection connection = event.Connect(&listener, &BaseListener::Hear);
    event.Raise(1);
    EXPECT_EQ(heard, std::vector<std::string>{"base"});
    connection.Disconnect();
    EXPECT_EQ(event.Count(), 0);
}

// There is no subscription without a connection, and a connection dropped on the floor ends at once.
template <class E, class R>
concept SubscribesUnscoped = requires(E& event, R* receiver) {
    event.Add(receiver, &R::Hear);
};
// Checked while compiling: if Event<int> offered an Add taking a receiver and an operation, this
// file would no longer build.
static_assert(!SubscribesUnscoped<Event<int>, Listener>);

TEST_F(EventBus, AConnectionLeftUnkeptEndsAtOnce) {
    Event<int> event;
    Listener a{"a"};
    // The returned Connection is a temporary and dies at the semicolon, taking the handler with it
    // before the raise below.
    static_cast<void>(event.Connect(&a, &Listener::Hear));
    event.Raise(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(event.Count(), 0);
}

TEST_F(EventBus, RaiseCallsTheHandlersPresentWhenItBegan) {
    Event<int> event;
    Listener a{"a"}, b{"b"}, c{"c"};
    int tag = 0;
    // Declared ahead of `changer`, whose lambda assigns to them while the event is being raised.
    Connection toB, toA, toC;
    Connection changer = event.Connect(&tag, [&](int) {
        toB.Disconnect();
        toC = event.Connect(&c, &Listener::Hear);
    });
    toB = event.Connect(&b, &Listener::Hear);
    toA = event.Connect(&a, &Listener::Hear);
    event.Raise(1);
    // The raise began with changer, b and a. So b is still heard though its connection ended a
    // moment before, and c, added during the raise, is not.
    EXPECT_EQ(heard, (std::vector<std::string>{"b:1", "a:1"}));

    heard.clear();
    // Left connected, the changer would run again in the second raise and replace `toC` halfway
    // through. Without it, the raise shows just what the first one left behind: a, then c.
    changer.Disconnect();
    event.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "c:2"}));
}

TEST_F(EventBus, ComponentEnabledAgainHearsEachEventOnce) {
    auto* listener = engine::CreateObject("Listener")->AddComponent<GameOverListener>();
    // AddComponent has already enabled the listener once, so this makes a second round of OnEnable
    // after one OnDisable.
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    EventManager::GameOver.Raise(true);
    EXPECT_EQ(listener->wins, 1);

    listener->SetEnabled(false);
    EventManager::GameOver.Raise(true);
    EXPECT_EQ(listener->wins, 1);
    EXPECT_EQ(EventManager::GameOver.Count(), 0);
}

TEST_F(EventBus, DestroyedReceiverIsNeverCalled) {
    engine::GameObject* object = engine::CreateObject("Forgetful");
    auto* forgetful = object->AddComponent<Forgetful>();
    // Lives to the end of the test, past the component. After the object is destroyed `forgetful`
    // dangles, which is why its count is not read again.
    Connection kept = EventManager::PlayGame.Connect(forgetful, &Forgetful::Count); // never ended by hand
    EventManager::PlayGame.Raise();
    EXPECT_EQ(forgetful->calls, 1);
    engine::DestroyImmediate(object);
    EventManager::PlayGame.Raise(); // would reach freed memory if it were called
}

TEST_F(EventBus, AConnectionEndsWithItsOwner) {
    engine::GameObject* object = engine::CreateObject("Keeper");
    auto* keeper = object->AddComponent<Keeper>();
    EventManager::PlayGame.Raise();
    EXPECT_EQ(keeper->calls, 1);
    EXPECT_EQ(EventManager::PlayGame.Count(), 1);
    engine::DestroyImmediate(object);
    EXPECT_EQ(EventManager::PlayGame.Count(), 0) << "the handler is gone, not only skipped";
}

TEST_F(EventBus, ADisconnectedConnectionIsNotCalledAndMayEndAgain) {
    engine::GameObject* object = engine::CreateObject("Forgetful");
    auto* forgetful = object->AddComponent<Forgetful>();
    Connection connection = EventManager::PlayGame.Connect(forgetful, &Forgetful::Count);
    EXPECT_TRUE(connection.connected());
    connection.Disconnect();
    connection.Disconnect();
    EventManager::PlayGame.Raise();
    EXPECT_EQ(forgetful->calls, 0);
    EXPECT_FALSE(connection.connected());
}

// A level torn down ends its subscriptions in any order: the rest keep their order and are heard once each.
TEST_F(EventBus, EndingManyInAnyOrderLeavesTheRestInOrder) {
    Event<int> event;
    // Sized once and never grown: the handlers hold the addresses of the elements, and a
    // reallocation would move them.
    std::vector<Listener> listeners(12);
    std::vector<Connection> connections, thirds;
    for (size_t i = 0; i < listeners.size(); ++i) {
        listeners[i].name = std::to_string(i);
        (i % 3 == 0 ? thirds : connections).push_back(event.Connect(&listeners[i], &Listener::Hear));
    }
    // Connections of listeners 1 2 4 5 7 8 10 11; end those of 11 1 8 5 4, then that of 6.
    for (size_t index : {7u, 0u, 5u, 3u, 2u})
        connections[index].Disconnect();
    // `thirds` holds listeners 0, 3, 6 and 9, so index 2 is listener 6. Of 12 handlers, 5 and then
    // 1 have ended, which leaves 6.
    thirds[2].Disconnect();
    EXPECT_EQ(event.Count(), 6);
    event.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"0:1", "2:1", "3:1", "7:1", "9:1", "10:1"}));

    // Destroying the connections ends 2, 7 and 10; the five ended by hand before are simply
    // dropped. Then 0, 3 and 9 go through `thirds`.
    connections.clear();
    for (size_t index : {0u, 1u, 3u})
        thirds[index].Disconnect();
    heard.clear();
    event.Raise(2);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(event.Count(), 0);
}

// Handlers live in the world: a new world starts with none, and a connection kept from the old one ends
// harmlessly.
TEST_F(EventBus, HandlersGoWithTheirWorld) {
    int owner = 0;
    Connection chest = EventManager::SetChest.Connect(&owner, [](int) {});
    auto* forgetful = engine::CreateObject("Forgetful")->AddComponent<Forgetful>();
    Connection kept = EventManager::PlayGame.Connect(forgetful, &Forgetful::Count);
    world_.Renew();
    EXPECT_EQ(EventManager::SetChest.Count(), 0);
    EXPECT_EQ(EventManager::PlayGame.Count(), 0);
    auto* next = engine::CreateObject("Forgetful")->AddComponent<Forgetful>();
    // The first handler of the new world's list, as `kept` was of the old one's. A connection that
    // remembered only a place in the list would end the wrong handler on the next line.
    Connection fresh = EventManager::PlayGame.Connect(next, &Forgetful::Count);
    kept.Disconnect();
    EventManager::PlayGame.Raise();
    EXPECT_EQ(next->calls, 1) << "ending the old world's connection left the new one alone";
}

} // namespace
