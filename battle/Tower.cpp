/*
 * Shows one of several looks on a floor, tints or restores their colours, and scales the floor's
 * mesh in and out. The tint overwrites material colours, so SetTowerShadow first has FirstStart
 * record the authored ones.
 */
#include "battle/Tower.h"

#include "battle/Slot.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

namespace {

engine::MeshRenderer* RendererOf(const Tower::MeshData& data) {
    return data.mesh ? data.mesh->GetComponent<engine::MeshRenderer>() : nullptr;
}

} // namespace

void Tower::FirstStart() {
    // A second capture would append to the colour lists and could record a tint as the authored
    // colour.
    if (firstStart) return;
    firstStart = true;
    for (MeshData& data : meshDatas) {
        engine::MeshRenderer* renderer = RendererOf(data);
        if (!renderer) continue;
        for (const engine::MaterialRef& material : renderer->materials())
            data.colors.push_back(material->color);
    }
}

void Tower::SetTowerShadow(engine::Color clr) {
    if (!keptLook.empty()) return;
    FirstStart();
    bool restore = clr == engine::Color::Clear();
    for (MeshData& data : meshDatas) {
        engine::MeshRenderer* renderer = RendererOf(data);
        if (!renderer) continue;
        const auto& materials = renderer->materials();
        for (size_t j = 0; j < materials.size(); ++j) {
            if (!restore)
                materials[j]->color = clr;
            else if (j < data.colors.size())
                materials[j]->color = data.colors[j];
        }
    }
}

void Tower::SetTowerMesh(const std::string& towerName) {
    const std::string& shown = keptLook.empty() ? towerName : keptLook;
    // Hiding gets a pass of its own because the next loop returns at the first match. A name that
    // matches no look leaves the floor with none shown.
    for (MeshData& data : meshDatas)
        if (data.mesh) data.mesh->SetActive(false);
    for (MeshData& data : meshDatas) {
        if (data.towerName != shown) continue;
        if (data.mesh) data.mesh->SetActive(true);
        return;
    }
}

void Tower::StartAnimation() {
    if (!mesh) return;
    StartRoutine(f_StartAnimation());
}

engine::Routine Tower::f_StartAnimation() {
    mesh->SetLocalScale(engine::Vec3::Zero());
    engine::Tween::Scale(mesh.get(), engine::Vec3::One(), 0.6f);
    co_await engine::Seconds(0.6f);
}

void Tower::RemoveAnimation() {
    StartRoutine(f_RemoveAnimation());
    // Blocked at once, while the mesh still shrinks for 0.6 seconds, so a search for a free slot
    // of another type no longer finds this floor.
    for (const engine::Ref<Slot>& slot : slots)
        if (slot) slot->slotType = SlotType::Block;
}

engine::Routine Tower::f_RemoveAnimation() {
    if (mesh) engine::Tween::Scale(mesh.get(), engine::Vec3::Zero(), 0.6f);
    co_await engine::Seconds(0.6f);
    co_await engine::NextFrame();
    engine::Destroy(gameObject());
}

void Tower::SearchMesh() {
    engine::Transform* meshs = transform()->Find("Meshs");
    if (!meshs) return;
    for (engine::Transform* child : meshs->children()) {
        for (MeshData& data : meshDatas) {
            // A look's name only has to occur within the child's name, and the first such entry
            // takes the child: with "Red" listed before "RedBig", a child "RedBig" goes to "Red".
            if (child->gameObject()->name().find(data.towerName) == std::string::npos) continue;
            data.mesh = child->gameObject();
            break;
        }
    }
}
