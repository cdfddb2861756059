/*
 * Checks what a single floor does without a manager: tinting and restoring its looks, choosing the
 * visible one, removing itself and finding its meshes by name. Each test gets a fresh floor from
 * the shared template, with Stone (two materials) as look 0 and Gold (one) as look 1. Colours are
 * read from the floor's own materials and compared with the shared assets, which hold the authored
 * values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/Tower.h"
#include "core/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "tests/battle/FloorFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Engine;

class TowerFloor : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    void SetUp() override {
        looks = std::make_shared<floorfixture::Looks>();
        floor = engine::Instantiate(floorfixture::Floor(looks, "Floor", SlotType::Friendly, SlotType::Enemy))
                    ->GetComponent<Tower>();
    }

    engine::Color ColorOf(int look, int material) {
        return floor->meshDatas[look]
            .mesh->GetComponent<engine::MeshRenderer>()
            ->materials()[material]
            ->color;
    }

    std::shared_ptr<floorfixture::Looks> looks;
    Tower* floor = nullptr;
};

// Clear is a request to restore, not a colour to apply. Two tints in a row matter: capturing again
// at the second would store the first tint as the original.
TEST_F(TowerFloor, RestoreBringsBackTheColoursCapturedBeforeTheFirstTint) {
    const engine::Color authored = looks->stoneB->color;
    floor->SetTowerShadow(engine::Color::Clear());
    EXPECT_EQ(ColorOf(0, 1), authored) << "a first restore changes nothing";
    floor->SetTowerShadow({0.1f, 0.1f, 0.1f, 1});
    floor->SetTowerShadow({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(ColorOf(1, 0), (engine::Color{0.5f, 0, 0.5f, 1}));
    floor->SetTowerShadow(engine::Color::Clear());
    EXPECT_EQ(ColorOf(0, 0), looks->stoneA->color);
    EXPECT_EQ(ColorOf(0, 1), authored);
    EXPECT_EQ(ColorOf(1, 0), looks->gold->color);
    // One colour for each of Stone's two materials; another capture appended to the list would
    // make it longer.
    ASSERT_EQ(floor->meshDatas[0].colors.size(), 2u) << "captured once";
}

// Two entries are called Gold, and only the earlier one may be switched on.
TEST_F(TowerFloor, OnlyTheFirstLookOfTheNameIsShown) {
    engine::GameObject* twin = engine::CreateObject("Twin", floor->mesh.get());
    floor->meshDatas.push_back({"Gold", twin, {}});
    floor->SetTowerMesh("Gold");
    EXPECT_FALSE(floor->meshDatas[0].mesh->activeSelf());
    EXPECT_TRUE(floor->meshDatas[1].mesh->activeSelf());
    EXPECT_FALSE(twin->activeSelf());
    // Names are compared with case, so this matches no entry and every look is hidden.
    floor->SetTowerMesh("gold");
    for (const auto& data : floor->meshDatas)
        EXPECT_FALSE(data.mesh->activeSelf()) << data.towerName;
}

// With keptLook set, a request for Gold still shows Stone, and a tint leaves all materials as they
// were.
TEST_F(TowerFloor, AFloorThatKeepsItsLookIgnoresTheShopsLookAndTint) {
    floor->keptLook = "Stone";
    floor->SetTowerMesh("Gold");
    EXPECT_TRUE(floor->meshDatas[0].mesh->activeSelf()) << "the kept look";
    EXPECT_FALSE(floor->meshDatas[1].mesh->activeSelf()) << "not the shop's";
    floor->SetTowerShadow({0.1f, 0.1f, 0.1f, 1});
    EXPECT_EQ(ColorOf(0, 0), looks->stoneA->color) << "a preview's dark tint is the hero's towers' only";
    EXPECT_EQ(ColorOf(1, 0), looks->gold->color);
}

// The slots are checked before time moves on, since the floor no longer exists at the end. The
// shrink takes 0.6 s: at 0.5 s the mesh still has some size, at 0.7 s the floor is gone.
TEST_F(TowerFloor, RemoveBlocksTheSlotsAtOnceAndDestroysAfterTheShrink) {
    engine::Ref<Tower> gone = floor;
    floor->RemoveAnimation();
    for (const auto& slot : floor->slots)
        EXPECT_EQ(slot->slotType, SlotType::Block);
    Engine::StepSeconds(0.5);
    EXPECT_TRUE(gone);
    EXPECT_GT(floor->mesh->localScale().x, 0);
    Engine::StepSeconds(0.2);
    EXPECT_FALSE(gone);
}

// The name may stand anywhere in the child's name, so both Gold Old and Tower Gold match and the
// later one wins. An entry without a match, here Stone, keeps the object it had.
TEST_F(TowerFloor, SearchMeshTakesTheLastChildContainingTheName) {
    engine::GameObject* meshs = engine::CreateObject("Meshs", floor->transform());
    engine::GameObject* first = engine::CreateObject("Gold Old", meshs->transform());
    engine::GameObject* second = engine::CreateObject("Tower Gold", meshs->transform());
    engine::CreateObject("Wood", meshs->transform());
    engine::GameObject* stone = floor->meshDatas[0].mesh.get();
    floor->SearchMesh();
    EXPECT_EQ(floor->meshDatas[1].mesh, second);
    EXPECT_NE(floor->meshDatas[1].mesh, first);
    EXPECT_EQ(floor->meshDatas[0].mesh, stone) << "no child carries its name";
}

} // namespace
