// Small battle scenes built in code: a camera looking along +z, slots, figures, floors and towers made
// from templates the way the level content makes them, so creation hooks see the fields.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Character.h"
#include "battle/FightManager.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "battle/TowerPrefabData.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "tests/support/TestWorld.h"

namespace battletest {

constexpr int kFigureLayer = 8;
constexpr int kDragLayer = 9;
constexpr float kFrame = engine::Engine::kHeadlessFrame;

inline engine::Vec3 At(engine::Transform* t) {
    return t->position();
}

// One floor: a drop slot facing an enemy slot (an enemy floor), or a single friendly slot (a hero floor).
// The floor is one unit high; its end marker sits on top.
inline engine::Template FloorTemplate(const std::string& name, bool enemyFloor) {
    return {name, [enemyFloor](engine::GameObject& root) {
                auto* floor = root.AddComponent<Tower>();
                floor->mesh = engine::CreateObject("Mesh", root.transform())->transform();
                engine::GameObject* end = engine::CreateObject("End", root.transform());
                end->transform()->SetLocalPosition({0, 1, 0});
                floor->endPos = end->transform();
                auto makeSlot = [&](float x, SlotType type) {
                    engine::GameObject* o = engine::CreateObject("Slot", root.transform());
                    o->transform()->SetLocalPosition({x, 0, 0});
                    auto* slot = o->AddComponent<Slot>();
                    slot->slotType = type;
                    slot->tower = floor;
                    floor->slots.emplace_back(slot);
                    return slot;
                };
                if (!enemyFloor) {
                    makeSlot(0, SlotType::Friendly);
                    return;
                }
                Slot* drop = makeSlot(-0.5f, SlotType::Friendly);
                Slot* enemy = makeSlot(0.5f, SlotType::Enemy);
                drop->enemySlots = {enemy};
                engine::GameObject* fallPoint = engine::CreateObject("FallPoint", root.transform());
                fallPoint->transform()->SetLocalPosition({3, 0, 0});
                enemy->fallPoint = fallPoint->transform();
                engine::GameObject* heroFall = engine::CreateObject("HeroFall", root.transform());
                heroFall->transform()->SetLocalPosition({-3, 0, 0});
                drop->fallPoint = heroFall->transform();
            }};
}

class BattleScene : public ::testing::Test {
  protected:
    testsupport::TestWorld world_;
    // A table of cases runs SetUp again for each case.
    void SetUp() override {
        world_.Renew();
        engine::GameObject* eye = engine::CreateObject("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        catalogue = std::make_shared<TowerPrefabData>();
        catalogue->towerGroups = {{"Enemy", {FloorTemplate("Enemy Floor", true)}},
                                  {"Hero", {FloorTemplate("Hero Floor", false)}}};
    }

    Slot* MakeSlot(engine::Vec3 position, SlotType type, Tower* floor = nullptr) {
        engine::Template t{"Slot", [type, floor](engine::GameObject& root) {
                               auto* slot = root.AddComponent<Slot>();
                               slot->slotType = type;
                               slot->tower = floor;
                           }};
        return engine::Instantiate(t, position, engine::Quat::Identity())->GetComponent<Slot>();
    }

    // A figure with a body, a label and one ragdoll part, standing where its start state will seat it.
    Character* MakeFigure(const std::string& name, engine::Vec3 position, SlotType type, int healt,
                          bool boss = false) {
        engine::Template t{
            name, [=](engine::GameObject& root) {
                root.layer = kFigureLayer;
                auto* figure = root.AddComponent<Character>();
                figure->slotType = type;
                figure->healt = healt;
                figure->boss = boss;
                figure->movementLayers = engine::Physics::LayerMask(kDragLayer);
                figure->selectedDistance = position.z;
                figure->boxCollider = root.AddComponent<engine::BoxCollider>();
                figure->animator = root.AddComponent<engine::Animator>();
                engine::GameObject* body = engine::CreateObject("Mesh", root.transform());
                figure->mesh = body->transform();
                auto* hips =
                    engine::CreateObject("Hips", body->transform())->AddComponent<engine::Rigidbody>();
                hips->isKinematic = true;
                figure->ragdollRigidbodys = {hips};
                engine::GameObject* canvas = engine::CreateObject("Canvas", root.transform());
                canvas->transform()->SetLocalPosition({0, 1, 0});
                figure->canvas = canvas->transform();
                figure->healtText = canvas->AddComponent<engine::Text>();
            }};
        return engine::Instantiate(t, position, engine::Quat::Identity())->GetComponent<Character>();
    }

    FightManager* MakeFightManager() {
        return engine::CreateObject("Fight Manager")->AddComponent<FightManager>();
    }

    // A wall on the drag layer behind the figures; its front face is at z = `frontZ`.
    void MakeDragPlane(float frontZ) {
        engine::GameObject* wall = engine::CreateObject("Drag Plane");
        wall->layer = kDragLayer;
        wall->transform()->SetPosition({0, 0, frontZ + 0.5f});
        wall->AddComponent<engine::BoxCollider>()->size = {200, 200, 1};
    }

    // A tower at `x` with `floors` floors placed in the scene, as a level scene lists them.
    TowerManager* MakeTower(const std::string& name, float x, int floors, bool enemy) {
        engine::GameObject* root = engine::CreateObject(name);
        root->transform()->SetPosition({x, 0, 0});
        auto* tower = root->AddComponent<TowerManager>();
        tower->towerPrefabData = catalogue;
        tower->add_GroupID = 1;
        int group = enemy ? 0 : 1;
        for (int k = 0; k < floors; ++k) {
            engine::GameObject* o = engine::Instantiate(*catalogue->GetPrefab(group, 0), {x, float(k), 0},
                                                        engine::Quat::Identity(), root->transform());
            auto* floor = o->GetComponent<Tower>();
            floor->towerManager = tower;
            floor->index = k;
            tower->towerDatas.push_back({group, 0, floor});
        }
        return tower;
    }

    // The slot of `tower`'s floor `floor` at `slot`.
    static Slot* SlotOf(TowerManager* tower, int floor, int slot) {
        return tower->towerDatas.at(floor).tower->slots.at(slot).get();
    }

    // Counts raises of an event by the test itself.
    template <class... Args> std::shared_ptr<int> Count(Event<Args...>& event) {
        auto count = std::make_shared<int>(0);
        counted_ += event.Connect(this, [count](Args...) { ++*count; });
        return count;
    }

    engine::Camera* camera = nullptr;
    std::shared_ptr<TowerPrefabData> catalogue;
    Connections counted_;
};

} // namespace battletest
