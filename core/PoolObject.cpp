/*
 * Times a pooled object's active life, then returns it for reuse.
 */
#include "core/PoolObject.h"

#include "core/PoolEvent.h"
#include "platform/engine/GameObject.h"

void PoolObject::OnEnable() {
    StartRoutine(f_Revert());
}

engine::Routine PoolObject::f_Revert() {
    co_await engine::Seconds(kLifetime);
    // PoolSystem's handler lists the object during this call, before it is switched off.
    PoolEvent::RevertPool.Raise(gameObject());
    gameObject()->SetActive(false);
}
