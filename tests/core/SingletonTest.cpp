// One instance per type: found, or made once; a second one removes its own object.
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "platform/engine/Engine.h"
#include "tests/support/TestWorld.h"

namespace {

// Passes itself as the template argument, so the instance is kept per type. kTypeName becomes the
// name of the object that Instance makes.
struct Beacon : Corvane::Singleton<Beacon> {
    static constexpr const char* kTypeName = "Corvane.Beacon";
};

class Singleton : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
};

TEST_F(Singleton, InstanceMakesOneObjectNamedAfterTheType) {
    Beacon* first = Beacon::Instance();
    Beacon* second = Beacon::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(engine::FindObjectsOfType<Beacon>().size(), 1u);
    EXPECT_EQ(first->gameObject()->name(), "Corvane.Beacon");
}

// The component is placed by hand before the first call to Instance, which must return that one
// and not make a second object.
TEST_F(Singleton, InstanceFindsOneAlreadyInTheScene) {
    engine::GameObject* placed = engine::CreateObject("Placed");
    engine::Engine::BeginBuild(); // as in scene data: hooks run once the object is complete
    Beacon* beacon = placed->AddComponent<Beacon>();
    engine::Engine::EndBuild(nullptr);
    EXPECT_EQ(Beacon::Instance(), beacon);
}

// The newcomer gives way, and its whole object goes with it. The removal is complete after a step,
// not at once, hence the Step before looking.
TEST_F(Singleton, SecondComponentRemovesItsObject) {
    Beacon* first = Beacon::Instance();
    engine::GameObject* other = engine::CreateObject("Other");
    other->AddComponent<Beacon>();
    engine::Engine::Step();
    EXPECT_EQ(engine::FindObject("Other"), nullptr);
    EXPECT_EQ(Beacon::Instance(), first);
    EXPECT_EQ(engine::FindObjectsOfType<Beacon>().size(), 1u);
}

// Instance must not hand out a pointer to the destroyed component. The two pointers are not
// compared, because a new object may get the address of the freed one.
TEST_F(Singleton, InstanceIsMadeAgainAfterTheOldOneIsGone) {
    Beacon* first = Beacon::Instance();
    engine::DestroyImmediate(first->gameObject());
    Beacon* second = Beacon::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isActiveAndEnabled());
    EXPECT_EQ(engine::FindObjectsOfType<Beacon>().size(), 1u);
}

} // namespace
