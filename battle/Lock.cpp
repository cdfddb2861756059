/*
 * Holds one slot shut and counts lock-fight wins until the set step is reached. SetLock hands over
 * the slot and the step, and f_Start blocks the slot a few frames after the start. While enabled,
 * the lock counts in AddStep, which at the set step starts f_AddStep: that asks the slot's tower
 * for one more floor and puts a key on it. The key calls Unlock in the end, which frees the slot
 * and removes the lock.
 */
#include "battle/Lock.h"

#include <memory>

#include "battle/LockKey.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "sdk/SoundManager.h"

namespace {
constexpr float kDestroyAfterOpenSeconds = 3.0f;
} // namespace

void Lock::OnEnable() {
    events_ += EventManager::LockFightWinAdd.Connect(this, &Lock::AddStep);
}

void Lock::OnDisable() {
    events_.Clear();
}

void Lock::OnStart() {
    StartRoutine(f_Start());
}

engine::Routine Lock::f_Start() {
    // Let the pick-up of this floor find its slot before the slot closes.
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    if (slot) slot->slotType = SlotType::Block;
}

void Lock::SetLock(Slot* s, int lcs) {
    slot = s;
    lockComplateStep = lcs;
}

void Lock::SetSceneData(engine::Animator* unlockAnimatorValue, engine::Template keyPrefabValue) {
    unlockAnimator = unlockAnimatorValue;
    keyPrefab = std::move(keyPrefabValue);
}

Slot* Lock::GetSlot() const {
    return slot.get();
}

void Lock::AddStep() {
    ++currentStep;
    // Equality rather than "at least" makes the key floor come once: with a step of 2, win 1 does
    // nothing, win 2 starts the routine and win 3 passes by.
    if (currentStep == lockComplateStep) StartRoutine(f_AddStep());
}

engine::Routine Lock::f_AddStep() {
    TowerManager* owner = slot && slot->tower ? slot->tower->towerManager.get() : nullptr;
    if (!owner) {
        engine::Log::Write("Lock: " + gameObject()->name() + " has no tower to grow its key floor on");
        co_return;
    }
    // A refused key floor would leave the slot shut for good: it waits for the tower's slides instead.
    engine::Ref<TowerManager> grower = owner;
    auto keyFloor = std::make_shared<engine::Ref<Tower>>();
    auto asked = std::make_shared<bool>(false);
    // The slide may run inside this call or several slides later, so its results live in shared
    // holders that outlast either side. If this lock is destroyed first, the queue drops the
    // slide.
    owner->QueueSlide(this, [grower, keyFloor, asked] {
        if (grower) *keyFloor = grower->AddTower(1);
        *asked = true;
    });
    // A plain pointer: g++ 12 destroys a co_await operand's captured shared_ptr twice.
    const bool* done = asked.get();
    if (!*done) co_await engine::Until([done] { return *done; });
    co_await engine::EndOfFrame();
    Tower* floor = keyFloor->get();
    if (!floor || floor->slots.empty()) co_return;
    engine::GameObject* made =
        engine::Instantiate(keyPrefab, floor->transform()->position(), engine::Quat::Identity(), nullptr);
    LockKey* lockKey = made ? made->GetComponentInChildren<LockKey>(true) : nullptr;
    if (!lockKey) {
        engine::Log::Write("Lock: key template of " + gameObject()->name() + " carries no LockKey");
        co_return;
    }
    lockKey->SetSlot(floor->slots[0].get());
    lockKey->SetLock(this);
}

void Lock::Unlock() {
    SoundManager::Play("unlock");
    if (unlockAnimator) unlockAnimator->SetEnabled(true);
    if (openFx) openFx->SetActive(true);
    if (slot) slot->slotType = SlotType::Friendly;
    // The slot is already open here; the delay only leaves the opening animation and sparkles time
    // to show.
    engine::Destroy(gameObject(), kDestroyAfterOpenSeconds);
}
