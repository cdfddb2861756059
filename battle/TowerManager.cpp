/*
 * Keeps a tower's floors stacked in the order of their records and changes that stack while the
 * game runs. Adding or removing a floor carries the floors above it on a temporary parent, one
 * slide at a time; QueueSlide holds further requests until the running slide ends in
 * DestroyAnimationParent. The upgrade routine builds on that queue to insert its floors one by
 * one. Apart from the stack, it changes the look of the whole tower and, on a finish tower,
 * watches the enemies and announces the win.
 */
#include "battle/TowerManager.h"

#include "battle/FightManager.h"

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "core/EventManager.h"
#include "core/TransformExtensions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"

namespace {

constexpr float kSlideSeconds = 0.5f;
// Slightly longer than the 0.5 second slide, so the slide of one upgrade floor is normally over
// before the next floor is asked for.
constexpr float kUpgradeFloorPace = 0.55f;
constexpr float kSinkDepth = -30.0f;
constexpr engine::Color kLockedShadow{0.1f, 0.1f, 0.1f, 1.0f};

} // namespace

void TowerManager::OnStart() {
    StartRoutine(f_Start());
}

void TowerManager::OnEnable() {
    events_ += EventManager::StartGame.Connect(this, &TowerManager::StartGame);
    events_ += EventManager::ChangeTowerMesh.Connect(this, &TowerManager::ChangeTowerMesh);
}

void TowerManager::OnDisable() {
    events_.Clear();
}

engine::Routine TowerManager::f_Start() {
    co_await engine::NextFrame();
    SetActiveAllSlot(SlotType::Block);
}

void TowerManager::StartGame() {
    if (finishTower) StartRoutine(FinishTowerControl());
}

// Returns null, with a log line, when there is no template or it carries no Tower. Create then
// keeps the record without a floor, while AddTower gives up before it has changed the list or the
// flag.
Tower* TowerManager::BuildFloor(const TowerData& data, bool keepWorldPose) {
    const engine::Template* prefab =
        towerPrefabData ? towerPrefabData->GetPrefab(data.groupID, data.prefabID) : nullptr;
    if (!prefab) {
        engine::Log::Write(gameObject()->name() + ": no floor template in group " +
                           std::to_string(data.groupID) + " at index " + std::to_string(data.prefabID) + ".");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*prefab, transform(), keepWorldPose);
    Tower* floor = object->GetComponent<Tower>();
    if (!floor) {
        engine::Log::Write(gameObject()->name() + ": floor template \"" + prefab->name + "\" has no Tower.");
        engine::DestroyImmediate(object);
        return nullptr;
    }
    floor->towerManager = this;
    // A floor added later in the game takes the look the tower wears now.
    floor->SetTowerMesh(currentTowerName);
    return floor;
}

void TowerManager::Create() {
    // Floors still sliding sit under the slide parent, not under the manager: they are old floors too, and
    // the slide tween dies with its parent without clearing the flag.
    if (engine::GameObject* parent = animationParent.get()) engine::DestroyImmediate(parent);
    animationParent = nullptr;
    animationFinish = false;
    Vessly::TransformExtensions::ClearAllChildrens(transform(), false);
    for (TowerData& data : towerDatas) {
        data.tower = BuildFloor(data, false);
        if (data.tower) data.tower->transform()->SetLocalPosition(engine::Vec3::Zero());
    }
    // Stacking needs a pass of its own, from the bottom up, as each floor stands on the end marker
    // of the nearest built floor below. With floors 3 high they stand at 0, 3 and 6; if the middle
    // one could not be built, the last stands at 3.
    Tower* below = nullptr;
    for (TowerData& data : towerDatas) {
        if (!data.tower) continue;
        if (below && below->endPos) data.tower->transform()->SetPosition(below->endPos->position());
        below = data.tower.get();
    }
    SetAllTowerIndex();
    if (EventManager::TowerManagerIsNextTower.Count() > 0) EventManager::TowerManagerIsNextTower.Raise(this);
}

Tower* TowerManager::AddTower(int index) {
    TowerData data{add_GroupID, add_PrefabID, nullptr};
    int count = static_cast<int>(towerDatas.size());
    // A new floor needs a floor below it and one above it to lift.
    if (animationFinish || index < 1 || index >= count) {
        engine::Log::Write(kRefusedLine);
        return nullptr;
    }
    Tower* floor = BuildFloor(data, true);
    if (!floor) return nullptr;
    animationFinish = true;
    data.tower = floor;
    towerDatas.insert(towerDatas.begin() + index, data);
    Tower* below = towerDatas[index - 1].tower.get();
    if (below && below->endPos) floor->transform()->SetPosition(below->endPos->position());
    floor->StartAnimation();
    // Read only after the floor has been placed, since the distance from its base to its end
    // marker is the lift for the floors above: base at 3 and marker at 6 raise them by 3. The grow
    // animation scales the mesh alone, so the marker already stands at full height.
    engine::Vec3 top = floor->endPos ? floor->endPos->position() : floor->transform()->position();
    StartSlide("Animation Parent", floor->transform()->position(), index + 1, top);
    SetAllTowerIndex();
    return floor;
}

void TowerManager::RemoveTower(int index) {
    int count = static_cast<int>(towerDatas.size());
    if (animationFinish || index < 0 || index >= count) {
        engine::Log::Write(kRefusedLine);
        return;
    }
    animationFinish = true;
    Tower* floor = towerDatas[index].tower.get();
    if (floor) {
        engine::Vec3 base = floor->transform()->position();
        engine::Vec3 top = floor->endPos ? floor->endPos->position() : base;
        // The reverse of adding: the parent starts at the removed floor's top and sinks to its
        // base. The removed floor stays out of the slide and shrinks in place. This must come
        // before the erase below, because index + 1 counts in the list that still holds it.
        StartSlide("", top, index + 1, base);
        floor->RemoveAnimation();
    } else {
        // The floor is already gone: nothing to lower the others onto.
        animationFinish = false;
    }
    towerDatas.erase(towerDatas.begin() + index);
    SetAllTowerIndex();
}

// Moves the floors from index `first` upwards as one body, from `at` to `to`. The parent is placed
// before the floors are attached, or they would jump along with it, and attaching keeps their
// world pose. With no floor to carry, the tween still runs, as its end is what clears the flag.
void TowerManager::StartSlide(const std::string& parentName, engine::Vec3 at, int first, engine::Vec3 to) {
    animationParent = engine::CreateObject(parentName);
    animationParent->transform()->SetPosition(at);
    for (int k = first; k < static_cast<int>(towerDatas.size()); ++k)
        if (Tower* floor = towerDatas[k].tower.get())
            floor->transform()->SetParent(animationParent->transform(), true);
    engine::Tween::Move(animationParent->transform(), to, kSlideSeconds).OnComplete(*this, [this] {
        DestroyAnimationParent();
    });
}

void TowerManager::DestroyAnimationParent() {
    if (engine::GameObject* parent = animationParent.get()) {
        engine::Transform* slide = parent->transform();
        // Floors still attached would be destroyed with the parent. Each move takes a child off
        // the list, so the first one is taken until none is left; counting an index upwards would
        // skip every other floor.
        while (slide->childCount() > 0)
            slide->GetChild(0)->SetParent(transform(), true);
        engine::Destroy(parent);
    }
    animationParent = nullptr;
    animationFinish = false;
    // Comes after the flag is cleared, otherwise the queue would find a slide running and stay
    // put.
    RunQueuedSlides();
}

// Runs the slide at once if the tower is at rest and nothing is queued before it, so whatever the
// slide writes to must be ready before the call. A slide whose owner is gone when its turn comes
// is dropped unrun.
void TowerManager::QueueSlide(engine::Component* owner, std::function<void()> slide) {
    queued_.push_back({owner, std::move(slide)});
    RunQueuedSlides();
}

void TowerManager::RunQueuedSlides() {
    // A slide queued by a queued slide waits its turn in this loop.
    if (runningQueue_) return;
    runningQueue_ = true;
    // A slide that is refused or starts nothing (its floor gone) lets the next one run at once.
    while (!animationFinish && !queued_.empty()) {
        // Taken out of the queue before it runs, because the slide may itself queue another.
        QueuedSlide next = std::move(queued_.front());
        queued_.pop_front();
        if (next.owner) next.slide();
    }
    runningQueue_ = false;
}

void TowerManager::UpgradeTowerControl(Tower* tower) {
    if (!tower) {
        engine::Log::Write(gameObject()->name() + ": no floor to put the upgrade floors above.");
        return;
    }
    StartRoutine(f_UpgradeTowerControl(tower));
}

// Inserting at the index of `above` puts the new floor directly beneath it and pushes it up by
// one. With `above` at 2, the first upgrade floor becomes 2 and `above` 3, so the next becomes 3
// and lands on top of the first. Once `above` is gone, the upgrades count up from index 1.
int TowerManager::UpgradeFloorIndex(const Tower* above, size_t upgrade) const {
    return above ? above->index : static_cast<int>(upgrade) + 1;
}

engine::Routine TowerManager::f_UpgradeTowerControl(engine::Ref<Tower> tower) {
    for (size_t i = 0; i < towerUpgrades.size(); ++i) {
        // A copy, so the values hold across the waits below whatever happens to the list.
        const TowerUpgradeData upgrade = towerUpgrades[i];
        // The hero's tower also grows meanwhile: each floor waits for the slide before it.
        auto added = std::make_shared<engine::Ref<Tower>>();
        auto inserted = std::make_shared<bool>(false);
        QueueSlide(this, [this, tower, i, added, inserted] {
            *added = AddTower(UpgradeFloorIndex(tower.get(), i));
            *inserted = true;
        });
        // A plain pointer: g++ 12 destroys a co_await operand's captured shared_ptr twice.
        const bool* done = inserted.get();
        if (!*done) co_await engine::Until([done] { return *done; });
        Tower* floor = added->get();
        if (!floor) {
            engine::Log::Write(gameObject()->name() + ": upgrade floor " + std::to_string(i + 1) +
                               " was refused; the upgrade floors stop here.");
            co_return;
        }
        // On the new floor's base, where its slot grows in from: the pickup takes that slot.
        engine::GameObject* pickup = engine::Instantiate(upgradePrefab, nullptr, false);
        pickup->transform()->SetPosition(floor->transform()->position());
        if (auto* characterUpgrade = pickup->GetComponent<CharacterUpgrade>()) {
            characterUpgrade->value = upgrade.value;
            characterUpgrade->upgradeType = upgrade.upgradeType;
        }
        if (upgrade.lockTower) {
            // Made a child of the floor, so that the lock travels with it when later slides lift
            // or lower the floor.
            engine::GameObject* lockObject = engine::Instantiate(lockPrefab, floor->transform(), false);
            lockObject->transform()->SetLocalPosition(engine::Vec3::Zero());
            Lock* lock = lockObject->GetComponent<Lock>();
            if (lock && !floor->slots.empty()) lock->SetLock(floor->slots[0].get(), upgrade.lockComplateStep);
        }
        co_await engine::Seconds(kUpgradeFloorPace);
    }
}

bool TowerManager::HeroLost() {
    for (const FightManager* fights : engine::ObjectsOfType<FightManager>())
        if (fights->heroLost) return true;
    return false;
}

// Watches only the figures present when the game starts. Their type is read a frame later, and the
// references let a figure destroyed in between drop out. If no enemy is among them, the first pass
// already finds none standing.
engine::Routine TowerManager::FinishTowerControl() {
    std::vector<engine::Ref<Character>> snapshot;
    for (Character* figure : engine::FindObjectsOfType<Character>())
        snapshot.push_back(figure);
    co_await engine::NextFrame();
    std::vector<engine::Ref<Character>> enemies;
    for (const engine::Ref<Character>& figure : snapshot)
        if (figure && figure->slotType == SlotType::Enemy) enemies.push_back(figure);
    while (true) {
        int standing = 0;
        // A destroyed enemy reads as none and counts as gone.
        for (const engine::Ref<Character>& enemy : enemies)
            if (enemy && enemy->healt > 0) ++standing;
        // Checked before the count, so a lost fight ends the watch even when its enemies read 0.
        if (HeroLost()) co_return;
        if (standing == 0) break;
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    // A lost fight counts its enemies down to their share, which may be 0: that is no win.
    if (HeroLost()) co_return;
    EventManager::GameOver.Raise(true);
}

void TowerManager::ChangeTowerMesh(const std::string& towerName, float duration, bool locked) {
    // The latest change wins: a preview still sinking would otherwise put its look back when it is done.
    meshChange_.Kill();
    // `duration` is the time for one direction: 0.3 sinks the tower for 0.3 seconds, swaps the
    // look at the bottom and raises it for another 0.3. With zero the look changes on the spot,
    // and the move to 0 brings back up a tower whose sinking was just cut short.
    if (duration == 0) {
        ShowTowerMesh(towerName, locked);
        meshChange_ = engine::Tween::LocalMoveY(transform(), 0, 0);
        return;
    }
    meshChange_ = engine::Tween::LocalMoveY(transform(), kSinkDepth, duration)
                      .OnComplete(*this, [this, towerName, duration, locked] {
                          ShowTowerMesh(towerName, locked);
                          // Kept in the same handle, so a newer change can stop the rise as well
                          // as the sinking.
                          meshChange_ = engine::Tween::LocalMoveY(transform(), 0, duration);
                      });
}

void TowerManager::ShowTowerMesh(const std::string& towerName, bool locked) {
    currentTowerName = towerName;
    for (TowerData& data : towerDatas)
        if (data.tower) data.tower->SetTowerMesh(towerName);
    ApplyShadow(locked);
}

void TowerManager::ApplyShadow(bool locked) {
    // The clear colour is no tint: SetTowerShadow takes it as the order to restore the captured
    // colours.
    engine::Color shadow = locked ? kLockedShadow : engine::Color::Clear();
    for (TowerData& data : towerDatas)
        if (data.tower) data.tower->SetTowerShadow(shadow);
}

// Has to follow each change of the list, because UpgradeFloorIndex inserts by these numbers.
// Records without a floor still use up a number, which keeps each index equal to the floor's place
// in towerDatas.
void TowerManager::SetAllTowerIndex() {
    for (size_t k = 0; k < towerDatas.size(); ++k)
        if (towerDatas[k].tower) towerDatas[k].tower->index = static_cast<int>(k);
}

void TowerManager::SetActiveAllSlot(SlotType type) {
    for (TowerData& data : towerDatas) {
        if (!data.tower) continue;
        // Null stands for "as authored": each slot returns to the type that Slot::OnCreate
        // recorded.
        for (const engine::Ref<Slot>& slot : data.tower->slots)
            if (slot) slot->slotType = type == SlotType::Null ? slot->startSlotType : type;
    }
}
