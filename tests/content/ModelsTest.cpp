// The game's models and the figure's motions: what the renderer asks content to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/TowerPrefabData.h"
#include "content/FloorLooks.h"
#include "content/Layout.h"
#include "content/Models.h"
#include "content/Motion.h"
#include "content/Scenery.h"
#include "content/Templates.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ModelRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace {

// Checks what content draws without a renderer: poses are sampled at chosen times, and model
// builders are run so that their parts can be measured. The fixture registers the models first,
// because templates name their models and the builders are looked up by that name. Measurements
// read each part's matrix directly: elements 13 and 14 are its centre in y and z, 5 and 10 its
// size along those axes, so centre plus or minus half the size gives an edge. That holds while a
// part is not turned.
TEST(Models, TriggersPlayShortMotionsAndSettle) {
    const content::Pose rest = content::PoseFor("", 0);
    EXPECT_GT(content::PoseFor("Push", 0.22f).lean, 10);
    EXPECT_GT(content::PoseFor("Push", 0.22f).armsSwing, 60);
    // A push is over by 2 seconds and leaves no lean behind, whereas a finished Victory below
    // keeps its arms up.
    EXPECT_NEAR(content::PoseFor("Push", 2).lean, 0, 1e-4f);
    EXPECT_GT(content::PoseFor("Victory", 0.27f).lift, 0.1f);
    EXPECT_NEAR(content::PoseFor("Victory", 3).armsUp, 1, 1e-4f);
    EXPECT_GT(content::PoseFor("VictoryLoop", 0.3f).lift, 0.05f);
    EXPECT_GT(std::fabs(content::PoseFor("Dance", 0.2f).sway), 5);
    EXPECT_NEAR(content::PoseFor("Creative", 0.45f).spin, 180, 1);
    // The spin ends at a full 360 and is not wrapped back to 0.
    EXPECT_NEAR(content::PoseFor("Creative", 2).spin, 360, 1e-3f);
    content::Pose idle = content::PoseFor("Idle", 0);
    EXPECT_EQ(idle.lean, rest.lean);
    EXPECT_EQ(idle.armsUp, 0);
}

class TemplateModels : public ::testing::Test {
  protected:
    void SetUp() override { content::RegisterModels(); }
    testsupport::TestWorld world;

    // Model names of every renderer under `root`, inactive pieces included.
    static void CollectModels(engine::Transform* at, std::vector<std::string>& models) {
        // Depth first: the object's own renderer, then its children. A renderer with an empty name
        // asks for no model and is left out, so it can't fail the registry check.
        if (auto* renderer = at->gameObject()->GetComponent<engine::MeshRenderer>())
            if (!renderer->model.empty()) models.push_back(renderer->model);
        for (engine::Transform* child : at->children())
            CollectModels(child, models);
    }
};

// A misspelt model name would leave a figure, key or lock invisible and nothing else would notice.
TEST_F(TemplateModels, EveryTemplateDrawsRegisteredModels) {
    std::vector<engine::Template> templates = {content::FigureTemplate("Hero", 1),
                                               content::FigureTemplate("Boss", 1),
                                               content::FigureTemplate("Normal", 1),
                                               content::UpgradeTemplate(),
                                               content::LockTemplate(),
                                               content::KeyTemplate(),
                                               content::ChestTemplate(),
                                               content::ConfettiTemplate(),
                                               content::UpgradeFxTemplate()};
    // The floors come from the catalogue itself, so one added there is checked without touching
    // this test.
    for (const auto& group : content::FloorCatalogue()->towerGroups)
        for (const auto& floor : group.towerPrefab)
            templates.push_back(floor);
    std::vector<std::string> models;
    for (const engine::Template& t : templates)
        CollectModels(engine::Instantiate(t)->transform(), models);
    // This list guards the check after it: a template that lost its renderer would add no name and
    // pass unseen, but here its model would be missed.
    for (const char* expected :
         {content::kFigureModel, content::kKeyModel, content::kLockModel, content::kChestModel,
          content::kPickupModel, content::kGlowModel, content::kConfettiModel})
        EXPECT_NE(std::find(models.begin(), models.end(), expected), models.end())
            << "no template draws the " << expected << " model";
    for (const std::string& model : models)
        EXPECT_NE(engine::ModelRegistry::Shared().Find(model), nullptr)
            << "'" << model << "' is not registered";
}

// Every look stands on a body in its own material: parts from the slab's underside down to the floor below
// (the ground, under a bottom floor), all behind the slots, where no figure is hidden by them; and the
// plinths stand on the ground those parts reach.
TEST_F(TemplateModels, EveryFloorLookStandsOnABodyDownToTheFloorBelow) {
    engine::ModelInput input;
    input.size = {content::kSlabWidth, content::kSlabThickness, content::kSlabDepth};
    input.color = {0.6f, 0.3f, 0.3f, 1};
    // The slab is centred on the model's origin. With a floor height of 2 and a slab of 0.2, the
    // underside is at -0.1 and the body reaches -0.1 - 1.8 = -1.9, the top of the slab below.
    const float underside = -content::kSlabThickness / 2,
                below = underside - (content::kFloorHeight - content::kSlabThickness);
    for (const std::string& look : content::FloorLooks()) {
        SCOPED_TRACE(look);
        std::vector<engine::ModelPart> parts;
        (*engine::ModelRegistry::Shared().Find(content::FloorModel(look)))(input, parts);
        // A look without a body leaves lowest at 1e9, so the first check fails instead of passing
        // on nothing.
        float lowest = 1e9f, nearest = 1e9f;
        for (const auto& part : parts) {
            const float y = part.local.m[13], halfHeight = 0.5f * std::fabs(part.local.m[5]);
            // A part whose top is above the underside belongs to the slab; the small margin keeps
            // a body part that just touches the underside.
            if (y + halfHeight > underside + 1e-3f) continue; // the slab's own parts
            lowest = std::min(lowest, y - halfHeight);
            nearest = std::min(nearest, part.local.m[14] - 0.5f * std::fabs(part.local.m[10]));
        }
        EXPECT_NEAR(lowest, below, 1e-3f) << "it reaches the floor below";
        EXPECT_GT(nearest, 0.2f) << "behind the slots at z = 0";
    }
    // The same reach, now from the slab's place in the scene: below - underside is negative, so
    // adding it goes down from the slab's bottom to the ground.
    const float slabBottom = content::kSlabTop - content::kSlabThickness;
    EXPECT_NEAR(content::GroundTop(), slabBottom + below - underside, 1e-4f);
}

// The top of the lock's shackle, in the lock's own space.
float ShackleTop(const engine::ModelInput& input) {
    std::vector<engine::ModelPart> parts;
    (*engine::ModelRegistry::Shared().Find(content::kLockModel))(input, parts);
    float top = -1e9f;
    for (const auto& part : parts)
        top = std::max(top, part.local.m[13] + 0.5f * std::fabs(part.local.m[5]));
    return top;
}

TEST_F(TemplateModels, TheLockOpensOnlyWhileItsAnimatorRuns) {
    engine::GameObject* lock = engine::CreateObject("Lock");
    auto* animator = lock->AddComponent<engine::Animator>();
    engine::ModelInput input;
    input.size = {0.8f, 0.9f, 0.3f};
    input.color = {0.75f, 0.75f, 0.8f, 1};
    // With no animator in the input the lock is drawn shut, which gives the height to compare
    // with.
    const float closed = ShackleTop(input);

    input.animator = animator;
    // The time is set by hand, with no frame stepped. At 0.4 the shackle has risen a quarter of
    // the lock's height, 0.25 * 0.9 = 0.225.
    animator->stateTime = 0.4f;
    EXPECT_NEAR(ShackleTop(input), closed + 0.25f * input.size.y, 1e-4f)
        << "an opening lock lifts its shackle";
    // The state time stays at 0.4, so the enabled flag alone must shut the lock.
    animator->SetEnabled(false);
    EXPECT_NEAR(ShackleTop(input), closed, 1e-4f) << "a lock waiting for its key stays shut";
}

} // namespace
