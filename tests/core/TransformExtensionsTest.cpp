/*
 * Builds a small tree whose parts count their own destruction, then clears the children of its
 * root and checks that the whole subtree is gone at once.
 */
#include <gtest/gtest.h>

#include "core/TransformExtensions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "tests/support/TestWorld.h"

namespace {

struct Counter : engine::Component {
    // Static, because the count must outlive the components it counts.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

TEST(TransformExtensions, ClearAllChildrensDestroysEveryChildAtOnce) {
    testsupport::TestWorld world;
    Counter::destroyed = 0;
    engine::GameObject* root = engine::CreateObject("Tower");
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* floor = engine::CreateObject("Floor", root->transform());
        floor->AddComponent<Counter>();
        engine::CreateObject("Slot", floor->transform())->AddComponent<Counter>();
    }
    Vessly::TransformExtensions::ClearAllChildrens(root->transform(), false);
    EXPECT_EQ(root->transform()->childCount(), 0);
    // Three floors, each with one slot below it, make six.
    EXPECT_EQ(Counter::destroyed, 6) << "destroyed now, not at the end of the frame";
    Vessly::TransformExtensions::ClearAllChildrens(nullptr, true);
}

} // namespace
