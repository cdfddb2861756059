#include "flow/LevelManager.h"

#include <string>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/Lock.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/EventManager.h"
#include "core/SlotType.h"
#include "flow/CameraManager.h"
#include "flow/FlowEvents.h"
#include "flow/GameManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"

void LevelManager::OnEnable() {
    events_ += EventManager::SetVariable.Connect(this, &LevelManager::SetVariable);
    events_ += EventManager::LockFightWinAdd.Connect(this, &LevelManager::AddStep);
    events_ += EventManager::TowerManagerIsNextTower.Connect(this, &LevelManager::NextTower);
    events_ += EventManager::GameOver.Connect(this, &LevelManager::GameOver);
}

void LevelManager::GameOver(bool) {
    levelOver_ = true;
}

void LevelManager::OnDisable() {
    events_.Clear();
}

void LevelManager::OnFrame() {
    // Ending a level at will is for developers only, and then once: W then L would show both panels.
    if (!engine::Application::isDevelopmentBuild() || levelOver_) return;
    if (engine::Input::GetKeyDown("W")) EventManager::GameOver.Raise(true);
    if (engine::Input::GetKeyDown("L")) EventManager::GameOver.Raise(false);
}

void LevelManager::SetVariable(GameManager* gm) {
    if (!gm) return;
    // Fetched before ApplyTheme, which writes the sky material through it; without a camera
    // manager the sky is left alone.
    skybox = gm->cameraManager ? gm->cameraManager->gameObject()->GetComponent<engine::Skybox>() : nullptr;
    gameData = gm->gameData;
    if (gameData) ApplyTheme(ThemeIndex(gameData->level, static_cast<int>(clrs_Enemy.size())));
    FindAllLock();
    Invoke("FindFirstTowerManager", 0.5f, [this] { FindFirstTowerManager(); });
    // Relies on ApplyTheme having set currentEnemyColor above, since the labels take that colour
    // at the end of the frame.
    StartRoutine(f_ColourEnemyLabels());
}

engine::Routine LevelManager::f_ColourEnemyLabels() {
    // After the drawing of the set-up frame, which still shows the labels as built.
    co_await engine::EndOfFrame();
    for (Character* figure : engine::FindObjectsOfType<Character>())
        if (figure->slotType == SlotType::Enemy && figure->healtText)
            figure->healtText->color = currentEnemyColor;
}

// Twelve levels share a theme, and the themes repeat. With 5 themes, level 25 is in block 2 and
// gets theme 2, and level 60 is in block 5 and gets theme 0 again. An empty table gives -1, which
// ApplyTheme takes as no theme.
int LevelManager::ThemeIndex(int level, int themeCount) {
    if (themeCount <= 0) return -1;
    // Rounded down and wrapped into the table, also for a position below 0.
    int block = level >= 0 ? level / 12 : -((11 - level) / 12);
    int t = block % themeCount;
    // The remainder keeps the sign of the block: with 5 themes, block -1 leaves -1, which becomes
    // theme 4.
    return t < 0 ? t + themeCount : t;
}

void LevelManager::ApplyTheme(int t) {
    if (t < 0) {
        engine::Log::Write("LevelManager: clrs_Enemy is empty, the level keeps the colours of its scene");
        return;
    }
    // The theme count came from clrs_Enemy, so t fits this table. The other two may be shorter and
    // are checked separately, so a gap in one still lets the other apply.
    currentEnemyColor = clrs_Enemy[t];
    if (mat_enemy) mat_enemy->color = clrs_Enemy[t];
    if (t < static_cast<int>(clrs_EnemyTower.size())) {
        if (mat_enemyTower) mat_enemyTower->color = clrs_EnemyTower[t];
    } else {
        engine::Log::Write("LevelManager: clrs_EnemyTower has no entry for theme " + std::to_string(t));
    }
    if (t < static_cast<int>(skyboxes.size())) {
        if (skybox) skybox->material = skyboxes[t];
    } else {
        engine::Log::Write("LevelManager: skyboxes has no entry for theme " + std::to_string(t));
    }
}

// The first theme's colour, whatever the level's own theme; with an empty table it falls back to
// the current colour.
engine::Color LevelManager::GetDefaultEnemyColor() const {
    return clrs_Enemy.empty() ? currentEnemyColor : clrs_Enemy.front();
}

void LevelManager::FindAllLock() {
    // The search runs again at each new tower, so the old entries must go first.
    locks.clear();
    for (Lock* lock : engine::FindObjectsOfType<Lock>())
        locks.push_back(lock);
}

void LevelManager::FindFirstTowerManager() {
    // By the type it started with: a hero in a fight is of type Block, and a fight may be under way by now.
    for (Character* character : engine::FindObjectsOfType<Character>()) {
        if (character->startSlotType == SlotType::Friendly) {
            towerManager = character->myTower;
            return;
        }
    }
}

void LevelManager::AddStep() {
    currentTowerStep += 1;
    // The step counts at once, but the check runs a moment later and reads the step as it stands
    // then.
    Invoke("ControlEmptyTower", 0.1f, [this] { ControlEmptyTower(); });
}

void LevelManager::ControlEmptyTower() {
    // A lock of this tower that reached its count at this step brings its key floor instead; each lock
    // counts from its own start, and locks inserted since the last search count too.
    FindAllLock();
    for (const engine::Ref<Lock>& lock : locks)
        if (lock && lock->BringsKeyAtThisStep() && LockTower(*lock) == towerManager.get()) return;
    // After any slide of the tower still running, such as an upgrade floor sliding in.
    if (TowerManager* tower = towerManager.get())
        tower->QueueSlide(this, [grower = towerManager] {
            if (grower) grower->AddTower(1);
        });
}

TowerManager* LevelManager::LockTower(const Lock& lock) {
    const Slot* slot = lock.GetSlot();
    return slot && slot->tower ? slot->tower->towerManager.get() : nullptr;
}

void LevelManager::NextTower(TowerManager* tm) {
    towerManager = tm;
    // Lock steps are compared with this count, so it starts again from 0 at the new tower.
    currentTowerStep = 0;
    StartRoutine(f_FindLocksOfNewTower());
}

engine::Routine LevelManager::f_FindLocksOfNewTower() {
    // Waits for the end of two frames before searching, so locks created or removed in that time
    // are counted correctly; until then the previous list stays in use.
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    FindAllLock();
}
