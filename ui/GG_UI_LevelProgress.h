// The level's progress at the top of the screen: one step per enemy tower, filled as its enemies fall,
// the tower being fought marked, between this level's number and the next.
#pragma once

#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class GG_UI_ProgressBar_Step;
class TowerManager;

class GG_UI_LevelProgress : public engine::Component {
  public:
    engine::Ref<GG_UI_ProgressBar_Step> progressBar;
    // Every tower of the level, left to right; the first is the hero's.
    std::vector<engine::Ref<TowerManager>> towers;
    // The level number shown to the player.
    int levelNumber = 1;

    void OnEnable() override;
    void OnDisable() override;

    void StartGame();
    void FightManagerCompleted();
    void TowerManagerIsNextTower(TowerManager* tower);

  private:
    void Refresh();
    // Enemies of a tower still standing.
    static int Standing(const TowerManager& tower);

    // The most enemies each enemy tower has shown; a step fills as they fall.
    std::vector<int> enemies;
    Connections events_; // ended in the disabled hook, and with the component
};
