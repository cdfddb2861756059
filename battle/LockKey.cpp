/*
 * Grows a key in on its slot and flies it to its lock once somebody is seated there.
 * Slot::ConnectSlot raises LockKeyActive with itself, KeyActive picks out its own slot and sends
 * the mesh off, and ArriveAtLock opens the lock and destroys the key. SetSlot and SetLock must
 * come before OnStart, which seats the key on the slot.
 */
#include "battle/LockKey.h"

#include "battle/BattleEvents.h"
#include "battle/CharacterUpgradeManager.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

namespace {
constexpr float kAppearSeconds = 0.5f;
} // namespace

void LockKey::OnEnable() {
    events_ += EventManager::LockKeyActive.Connect(this, &LockKey::KeyActive);
}

void LockKey::OnDisable() {
    events_.Clear();
}

void LockKey::OnStart() {
    transform()->SetLocalScale(engine::Vec3::Zero());
    engine::Tween::Scale(transform(), engine::Vec3::One(), kAppearSeconds);
    if (!slot) return;
    transform()->SetParent(slot->transform(), true);
    transform()->SetLocalPosition(engine::Vec3::Zero());
}

void LockKey::SetSlot(Slot* value) {
    slot = value;
}

void LockKey::SetLock(Lock* value) {
    _lock = value;
}

void LockKey::SetSceneData(engine::Animator* animatorValue, engine::Transform* keyMeshValue) {
    animator = animatorValue;
    keyMesh = keyMeshValue;
}

Slot* LockKey::GetSlot() const {
    return slot.get();
}

Lock* LockKey::GetLock() const {
    return _lock.get();
}

void LockKey::KeyActive(Slot* s) {
    if (!s || s != slot.get() || !_lock) return;
    if (auto* upgrades = engine::FindObjectOfType<CharacterUpgradeManager>()) upgrades->OpenLockKey();
    if (animator) animator->SetEnabled(false);
    if (!keyMesh || !_lock->key) {
        ArriveAtLock();
        return;
    }
    // The target pose is in the lock's own space, so the mesh has to become the lock's child
    // before the local tweens start. Keeping the world pose makes it leave from where it is seen.
    keyMesh->SetParent(_lock->transform(), true);
    engine::Tween::LocalMove(keyMesh.get(), _lock->key->localPosition(), kFlightSeconds)
        .OnComplete(*this, [this] { ArriveAtLock(); });
    engine::Tween::LocalRotate(keyMesh.get(), _lock->key->localEulerAngles(), kFlightSeconds,
                               engine::RotateMode::Shortest);
}

void LockKey::ArriveAtLock() {
    if (_lock) _lock->Unlock();
    // After a flight the mesh hangs under the lock and would not go with this object, so it is
    // hidden by hand.
    if (keyMesh) keyMesh->gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}
