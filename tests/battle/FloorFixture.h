// A small test-only floor: a Tower with a mesh holding two looks, an end marker 1 unit up and two slots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerPrefabData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace floorfixture {

// The authored material assets every floor shares; per-floor colouring must never touch them.
struct Looks {
    engine::MaterialRef stoneA = engine::MakeMaterial("StoneA", {0.8f, 0.2f, 0.2f, 1});
    engine::MaterialRef stoneB = engine::MakeMaterial("StoneB", {0.2f, 0.8f, 0.2f, 1});
    engine::MaterialRef gold = engine::MakeMaterial("Gold", {0.9f, 0.8f, 0.1f, 1});
};

inline engine::GameObject* AddLook(engine::GameObject& meshRoot, const std::string& name,
                                   std::vector<engine::MaterialRef> materials) {
    engine::GameObject* look = engine::CreateObject(name, meshRoot.transform());
    look->AddComponent<engine::MeshRenderer>()->sharedMaterials = std::move(materials);
    return look;
}

inline Slot* AddSlot(engine::GameObject& root, Tower* tower, const std::string& name, engine::Vec3 at,
                     SlotType type) {
    engine::GameObject* object = engine::CreateObject(name, root.transform());
    object->transform()->SetLocalPosition(at);
    Slot* slot = object->AddComponent<Slot>();
    slot->slotType = type;
    slot->tower = tower;
    return slot;
}

// slot 0 at x -0.5, slot 1 at x +0.5; both on the floor's base.
inline engine::Template Floor(std::shared_ptr<Looks> looks, const std::string& name, SlotType first,
                              SlotType second) {
    return {name, [looks, first, second](engine::GameObject& root) {
                Tower* tower = root.AddComponent<Tower>();
                engine::GameObject* mesh = engine::CreateObject("Mesh", root.transform());
                tower->mesh = mesh->transform();
                engine::GameObject* stone = AddLook(*mesh, "Stone", {looks->stoneA, looks->stoneB});
                engine::GameObject* gold = AddLook(*mesh, "Gold", {looks->gold});
                tower->meshDatas = {{"Stone", stone, {}}, {"Gold", gold, {}}};
                engine::GameObject* end = engine::CreateObject("End", root.transform());
                end->transform()->SetLocalPosition({0, 1, 0});
                tower->endPos = end->transform();
                tower->slots = {AddSlot(root, tower, "Slot 0", {-0.5f, 0, 0}, first),
                                AddSlot(root, tower, "Slot 1", {0.5f, 0, 0}, second)};
            }};
}

// Group 0: enemy floors (a free place facing an enemy place); group 1: the hero's floors.
inline std::shared_ptr<TowerPrefabData> Catalogue(std::shared_ptr<Looks> looks) {
    auto data = std::make_shared<TowerPrefabData>();
    data->towerGroups = {
        {"Enemy", {Floor(looks, "Enemy Floor", SlotType::Friendly, SlotType::Enemy)}},
        {"Hero", {Floor(looks, "Hero Floor", SlotType::Friendly, SlotType::Friendly)}},
    };
    return data;
}

} // namespace floorfixture
