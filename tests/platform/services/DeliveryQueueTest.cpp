/*
 * Checks the queue that holds callbacks until a given time, and the signals that call their
 * handlers at once. The queue has no clock of its own here: a test posts work and then passes the
 * time to Pump, so nothing has to wait in real time. Deliveries and handlers are both tied to an
 * Owner, and ending or destroying it silences them. Each callback appends to a local list or sets
 * a flag, and the tests compare what ran and in what order.
 */
#include "platform/services/DeliveryQueue.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/Signal.h"

using services::DeliveryQueue;
using services::Owner;

TEST(Deliveries, DeliveriesRunAtALaterPumpInDueOrderThenPostingOrder) {
    testsupport::TestWorld world;
    DeliveryQueue queue;
    Owner owner;
    std::vector<std::string> ran;
    // Posted in the reverse of due order, so a queue that ran things simply as they were posted
    // would fail.
    queue.Post(2.0, owner.Token(), [&] { ran.push_back("late"); });
    queue.Post(1.0, owner.Token(), [&] { ran.push_back("first at 1"); });
    queue.Post(1.0, owner.Token(), [&] { ran.push_back("second at 1"); });
    queue.Post(0.0, owner.Token(), [&] {
        ran.push_back("now");
        // Posted while the queue runs and already due: still waits for the next pump.
        queue.Post(0.0, owner.Token(), [&] { ran.push_back("posted during a pump"); });
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the call that posted it";

    queue.Pump(0.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    // Just short of 1.0, so only the delivery posted by the last pump is due.
    queue.Pump(0.99);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "posted during a pump"}));
    // Runs the two due at 1, in the order they were posted; the next pump shows that a delivery
    // due exactly at the pumped time also runs.
    queue.Pump(1.5);
    queue.Pump(2.0);
    EXPECT_EQ(ran,
              (std::vector<std::string>{"now", "posted during a pump", "first at 1", "second at 1", "late"}));
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(Deliveries, PostInCountsFromTheLatestPumpsClock) {
    testsupport::TestWorld world;
    DeliveryQueue queue;
    Owner owner;
    bool ran = false;
    queue.Pump(10.0);
    // Due at 10 + 0.5 = 10.5, counted from the last pump and not from zero, so 10.49 is still too
    // early.
    queue.PostIn(0.5, owner.Token(), [&] { ran = true; });
    queue.Pump(10.49);
    EXPECT_FALSE(ran);
    queue.Pump(10.5);
    EXPECT_TRUE(ran);
}

TEST(Deliveries, ADeadOrEndedReceiverIsNeverCalled) {
    testsupport::TestWorld world;
    DeliveryQueue queue;
    services::Signal<int> notice;
    std::vector<std::string> heard;
    Owner keeper;
    // Held by pointer so that it can be destroyed while its delivery and handler are still
    // registered.
    auto gone = std::make_unique<Owner>();
    Owner ended;
    for (Owner* owner : {&keeper, gone.get(), &ended}) {
        // The name lives for one turn of the loop, so the callbacks below copy it, while the list
        // they share is captured by reference.
        std::string name = owner == &keeper ? "keeper" : owner == &ended ? "ended" : "gone";
        queue.Post(0, owner->Token(), [&heard, name] { heard.push_back(name + " delivery"); });
        notice.Connect(*owner,
                       [&heard, name](int n) { heard.push_back(name + " heard " + std::to_string(n)); });
    }
    // Both receivers go after posting and connecting, so whether they still listen has to be
    // settled when the call is due.
    gone.reset();
    ended.End();
    queue.Pump(0);
    notice.Raise(7);
    EXPECT_EQ(heard, (std::vector<std::string>{"keeper delivery", "keeper heard 7"}));
    EXPECT_EQ(notice.Count(), 1u);

    // Registered again after ending: counts again.
    notice.Connect(ended, [&heard](int) { heard.push_back("ended again"); });
    // Takes keeper off this signal only; unlike End, it leaves the owner itself as it was.
    notice.Disconnect(keeper);
    heard.clear();
    notice.Raise(8);
    EXPECT_EQ(heard, (std::vector<std::string>{"ended again"}));
}

TEST(Deliveries, AHandlerDisconnectedDuringARaiseIsNotCalledByIt) {
    testsupport::TestWorld world;
    services::Signal<> notice;
    Owner first, second;
    std::vector<std::string> heard;
    // The first handler changes the signal while it is being raised: it removes a handler whose
    // turn has not come and adds a new one. Neither may run in this raise, so only "first" is
    // heard.
    notice.Connect(first, [&] {
        heard.push_back("first");
        notice.Disconnect(second);
        notice.Connect(first, [&] { heard.push_back("added during the raise"); });
    });
    notice.Connect(second, [&] { heard.push_back("second"); });
    notice.Raise();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST(Deliveries, AThrowingDeliveryIsLoggedAndTheRestStillRun) {
    testsupport::TestWorld world;
    engine::Log::SetEcho(false);
    // Throws away lines logged so far, so that the single line counted below must come from the
    // pump.
    engine::Log::TakeRecent();
    DeliveryQueue queue;
    Owner owner;
    bool laterRan = false;
    // Posted ahead of the good delivery with the same due time, so the exception happens before
    // the other has had its turn.
    queue.Post(0, owner.Token(), [] { throw std::runtime_error("broken callback"); });
    queue.Post(0, owner.Token(), [&] { laterRan = true; });
    queue.Pump(0);
    EXPECT_TRUE(laterRan);
    auto lines = engine::Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("broken callback"), std::string::npos) << lines[0];
    engine::Log::SetEcho(true);
}
