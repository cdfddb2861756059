#include "core/PoolSystem.h"

#include "core/PoolEvent.h"
#include "core/PoolObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

void PoolSystem::OnEnable() {
    events_ += PoolEvent::RevertPool.Connect(this, &PoolSystem::AddObject);
}

void PoolSystem::OnDisable() {
    events_.Clear();
}

void PoolSystem::AddObject(engine::GameObject* g) {
    objectPool.emplace_back(g);
}

engine::GameObject* PoolSystem::Spawn(const engine::Template& o, engine::Vec3 pos, engine::Quat rot,
                                      engine::Transform* parent) {
    if (engine::GameObject* reused = TakeFree()) {
        // The pool serves one kind of object: the template is not consulted and the parent stays.
        reused->transform()->SetPosition(pos);
        reused->transform()->SetRotation(rot);
        reused->SetActive(true);
        return reused;
    }
    engine::GameObject* clone = engine::Instantiate(o, pos, rot, parent);
    clone->AddComponent<PoolObject>();
    return clone;
}

engine::GameObject* PoolSystem::TakeFree() {
    while (!objectPool.empty()) {
        engine::GameObject* first = objectPool.front().get();
        objectPool.erase(objectPool.begin());
        // A pooled object destroyed meanwhile (with its parent, say) is simply dropped.
        if (first) return first;
    }
    return nullptr;
}
