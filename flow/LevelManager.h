// Colours the level by its theme, counts the tower steps the hero wins and grows the hero's tower, and
// follows the hero from tower to tower. W and L end a level by hand during development.
#pragma once

#include <vector>

#include "core/Event.h"
#include "core/GameData.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Skybox.h"

class GameManager;
class Lock;
class TowerManager;

class LevelManager : public engine::Component {
  public:
    engine::MaterialRef mat_enemyTower;
    engine::MaterialRef mat_enemy;
    std::vector<engine::MaterialRef> skyboxes;
    std::vector<engine::Color> clrs_EnemyTower;
    // Its length is the number of themes.
    std::vector<engine::Color> clrs_Enemy;

    GameData* gameData = nullptr;
    engine::Ref<engine::Skybox> skybox;
    engine::Color currentEnemyColor;
    std::vector<engine::Ref<Lock>> locks;
    int currentTowerStep = 0;
    engine::Ref<TowerManager> towerManager;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    void SetVariable(GameManager* gm);
    engine::Color GetCurrentEnemyColor() const { return currentEnemyColor; }
    engine::Color GetDefaultEnemyColor() const;
    void FindAllLock();
    void FindFirstTowerManager();
    void AddStep();
    void ControlEmptyTower();
    void NextTower(TowerManager* tm);
    void GameOver(bool win);

    // The theme a level position plays in: a new one every 12 levels, cycling through `themeCount`.
    static int ThemeIndex(int level, int themeCount);

  private:
    // The tower a lock's key floor grows.
    static TowerManager* LockTower(const Lock& lock);
    void ApplyTheme(int t);
    engine::Routine f_FindLocksOfNewTower();
    // Enemy power labels take the theme's enemy colour at the end of the frame the level is set up in.
    engine::Routine f_ColourEnemyLabels();
    bool levelOver_ = false;
    Connections events_; // ended in the disabled hook, and with the component
};
