#include "battle/CharacterStateRules.h"

#include "battle/Character.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/EventManager.h"
#include "platform/engine/GameObject.h"

namespace {
// Towers this short keep their floors: the hero needs them to take the tower over.
constexpr size_t kMinFloorsToRetire = 4;
constexpr size_t kMinFloorsOfOwner = 3;
} // namespace

void CharacterStateRules::KillTowerControl(Character* control) {
    if (!control) return;
    Tower* floor = control->lastKillTower.get();
    if (!floor) return;
    if (!floor->towerManager || floor->towerManager->towerDatas.size() < kMinFloorsToRetire) return;
    TowerManager* owner = floor->gameObject()->GetComponentInParent<TowerManager>();
    if (!owner || owner->towerDatas.size() < kMinFloorsOfOwner) return;
    // After any slide of that tower still running; by then the floor may stand elsewhere in the list.
    owner->QueueSlide(owner, [owner, retired = engine::Ref<Tower>(floor)] {
        if (retired) owner->RemoveTower(retired->index);
    });
    AddTowerControl(control);
    control->lastKillTower = nullptr;
}

void CharacterStateRules::AddTowerControl(Character* control) {
    if (control && control->myTower && EventManager::LockFightWinAdd.Count() > 0)
        EventManager::LockFightWinAdd.Raise();
}
