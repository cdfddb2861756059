// One tower of a level: its floors bottom to top. Inserts and removes floors with a slide, rebuilds the
// tower when the hero takes it over, shows the look chosen in the shop, and on the finish tower watches
// the enemies for the win.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/TowerData.h"
#include "battle/TowerPrefabData.h"
#include "battle/TowerUpgradeData.h"
#include "core/Event.h"
#include "core/SlotType.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"

class Tower;

class TowerManager : public engine::Component {
  public:
    static constexpr const char* kRefusedLine = "Animasyon bitmedi veya gonderilen index hatali.";

    bool finishTower = false;
    std::shared_ptr<TowerPrefabData> towerPrefabData;
    int add_PrefabID = 0;
    int add_GroupID = 0;
    std::vector<TowerData> towerDatas;
    engine::Template upgradePrefab;
    engine::Template lockPrefab;
    std::vector<TowerUpgradeData> towerUpgrades;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    // Event handlers.
    void StartGame();
    void ChangeTowerMesh(const std::string& towerName, float duration, bool locked);

    void Create();
    // The new floor, or none when refused (a slide is running or the index is out of range).
    Tower* AddTower(int index);
    void RemoveTower(int index);
    // Runs `slide` (an insertion or removal) at once when no slide runs, else after the running slide and
    // those queued before it, so slides started from anywhere never refuse one another. Dropped unrun
    // once `owner` is destroyed.
    void QueueSlide(engine::Component* owner, std::function<void()> slide);
    void DestroyAnimationParent();
    void UpgradeTowerControl(Tower* tower);
    void SetAllTowerIndex();
    // Null restores every slot's own start type.
    void SetActiveAllSlot(SlotType type);

    engine::Routine f_Start();
    engine::Routine f_UpgradeTowerControl(engine::Ref<Tower> tower);
    engine::Routine FinishTowerControl();
    static bool HeroLost();

    // Read-only views of the private state, for the dump and tests.
    bool IsSliding() const { return animationFinish; }
    const std::string& CurrentTowerName() const { return currentTowerName; }

  private:
    // Builds the floor of a record under this manager; none (with a log line) when the template is missing.
    Tower* BuildFloor(const TowerData& data, bool keepWorldPose);
    void ApplyShadow(bool locked);
    void ShowTowerMesh(const std::string& towerName, bool locked);
    // Moves the floors from list position `first` upward under a fresh slide parent at `at`.
    void StartSlide(const std::string& parentName, engine::Vec3 at, int first, engine::Vec3 to);

    void RunQueuedSlides();
    // The floor an upgrade floor goes under: the floor the upgrades started above, wherever it now stands.
    int UpgradeFloorIndex(const Tower* above, size_t upgrade) const;

    struct QueuedSlide {
        engine::Ref<engine::Component> owner;
        std::function<void()> slide;
    };
    std::deque<QueuedSlide> queued_;
    bool runningQueue_ = false;
    engine::Ref<engine::GameObject> animationParent;
    // True while a slide runs.
    bool animationFinish = false;
    std::string currentTowerName;
    // The sink or rise of the latest change of look.
    engine::TweenHandle meshChange_;
    Connections events_; // ended in the disabled hook, and with the component
};
