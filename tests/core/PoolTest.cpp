// Pooled effects: made once, handed back after their lifetime, handed out again in the order they returned.
#include <gtest/gtest.h>

#include "core/PoolEvent.h"
#include "core/PoolObject.h"
#include "core/PoolSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

// The template's build hook counts in made how many objects are really constructed, which is how a
// test tells a reused object from a new one.
class Pool : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override {
        pool = engine::CreateObject("Pool")->AddComponent<PoolSystem>();
        effect.build = [this](engine::GameObject&) { ++made; };
    }

    engine::GameObject* Spawn(engine::Vec3 at = {}) {
        return pool->Spawn(effect, at, engine::Quat::Identity(), nullptr);
    }

    PoolSystem* pool = nullptr;
    engine::Template effect{"Effect", {}};
    int made = 0;
};

TEST_F(Pool, ReturnedObjectIsReusedInsteadOfMade) {
    engine::GameObject* first = Spawn();
    EXPECT_EQ(made, 1);
    ASSERT_NE(first->GetComponent<PoolObject>(), nullptr);
    // 1.9 seconds is just short of the two-second lifetime; the further 0.2 carries it past the
    // end, and the object goes inactive and into the pool.
    engine::Engine::StepSeconds(1.9);
    EXPECT_TRUE(first->activeSelf());
    engine::Engine::StepSeconds(0.2);
    EXPECT_FALSE(first->activeSelf());
    ASSERT_EQ(pool->objectPool.size(), 1u);

    engine::GameObject* again = Spawn({3, 4, 5});
    EXPECT_EQ(again, first);
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->position(), (engine::Vec3{3, 4, 5}));
    EXPECT_TRUE(pool->objectPool.empty());

    engine::Engine::StepSeconds(2.1); // a reused object lives its two seconds again
    EXPECT_FALSE(again->activeSelf());
}

// Early is due back at 2.0 seconds and late at 2.5; the clock stops at 3.0 with both in the pool,
// early in front.
TEST_F(Pool, ObjectsComeBackOutInTheOrderTheyReturned) {
    engine::GameObject* early = Spawn();
    engine::Engine::StepSeconds(0.5);
    engine::GameObject* late = Spawn();
    EXPECT_NE(early, late);
    EXPECT_EQ(made, 2);
    engine::Engine::StepSeconds(2.5);
    ASSERT_EQ(pool->objectPool.size(), 2u);
    EXPECT_EQ(Spawn(), early);
    EXPECT_EQ(Spawn(), late);
    // Both calls find the pool empty, so made goes from 2 to 4.
    EXPECT_NE(Spawn(), Spawn()) << "an empty pool makes new ones";
    EXPECT_EQ(made, 4);
}

// Destroy takes effect during the following step, hence the Step before the count. With no pool
// listening for RevertPool, the effect must still switch itself off when its time is up.
TEST_F(Pool, ReturnWithoutPoolJustDeactivates) {
    engine::GameObject* object = Spawn();
    engine::Destroy(pool->gameObject());
    engine::Engine::Step();
    EXPECT_EQ(PoolEvent::RevertPool.Count(), 0);
    engine::Engine::StepSeconds(2.1);
    EXPECT_FALSE(object->activeSelf());
}

// Both are back after 2.2 seconds, with gone at the front. It is destroyed while waiting there, so
// Spawn has to pass over it and hand out kept without building a third.
TEST_F(Pool, PooledObjectDestroyedMeanwhileIsSkipped) {
    engine::GameObject* gone = Spawn();
    engine::Engine::StepSeconds(0.1);
    engine::GameObject* kept = Spawn();
    engine::Engine::StepSeconds(2.1);
    engine::DestroyImmediate(gone);
    EXPECT_EQ(Spawn(), kept);
    EXPECT_EQ(made, 2);
}

} // namespace
