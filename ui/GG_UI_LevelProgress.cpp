/*
 * Turns the count of enemies still standing into a stepped bar. StartGame builds one step for each
 * tower after the first and resets the counts; the fight and tower events then lead to Refresh,
 * which recounts from the towers themselves, so no running tally has to be kept in step. Entry i
 * of enemies belongs to towers[i + 1] and to step i, and while enemies is empty Refresh does
 * nothing.
 */
#include "ui/GG_UI_LevelProgress.h"

#include <algorithm>
#include <limits>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "battle/TowerManager.h"
#include "core/EventManager.h"
#include "ui/GG_UI_ProgressBar_Step.h"
#include "ui/GG_UI_ProgressBar_Step_Slider.h"

void GG_UI_LevelProgress::OnEnable() {
    events_ += EventManager::StartGame.Connect(this, &GG_UI_LevelProgress::StartGame);
    events_ += EventManager::FightManagerCompleted.Connect(this, &GG_UI_LevelProgress::FightManagerCompleted);
    events_ +=
        EventManager::TowerManagerIsNextTower.Connect(this, &GG_UI_LevelProgress::TowerManagerIsNextTower);
}

void GG_UI_LevelProgress::OnDisable() {
    events_.Clear();
}

void GG_UI_LevelProgress::StartGame() {
    if (!progressBar || towers.size() < 2) return;
    progressBar->ClearStep();
    progressBar->CreateStep(static_cast<int>(towers.size()) - 1);
    for (const auto& step : progressBar->Steps())
        if (step) step->CloseLevelText();
    // The counters stop at the top of their range, and so does the next level's number.
    int next = levelNumber < std::numeric_limits<int>::max() ? levelNumber + 1 : levelNumber;
    progressBar->SetLevelText(levelNumber, next);
    enemies.assign(towers.size() - 1, 0);
    progressBar->OpenBar();
    Refresh();
}

void GG_UI_LevelProgress::FightManagerCompleted() {
    Refresh();
}

void GG_UI_LevelProgress::TowerManagerIsNextTower(TowerManager*) {
    Refresh();
}

// Empty slots, fallen figures and figures that did not start in an enemy slot are left out.
int GG_UI_LevelProgress::Standing(const TowerManager& tower) {
    int count = 0;
    for (const TowerData& data : tower.towerDatas) {
        if (!data.tower) continue;
        for (const auto& slot : data.tower->slots) {
            const Character* figure = slot ? slot->character.get() : nullptr;
            if (figure && figure->startSlotType == SlotType::Enemy && !figure->fall) ++count;
        }
    }
    return count;
}

void GG_UI_LevelProgress::Refresh() {
    if (!progressBar || enemies.empty()) return;
    // The first enemy tower with anyone standing is the one being fought; a tower gone counts as cleared.
    int current = static_cast<int>(enemies.size()) - 1;
    // These values hold when nobody is left standing: the last step is marked and full.
    float fill = 1;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const TowerManager* tower = towers[i + 1].get();
        int standing = tower ? Standing(*tower) : 0;
        // Raised before the division, so the divisor is at least 1. With a peak of 4 and 3
        // standing, the fill is 1 - 3/4 = 0.25.
        enemies[i] = std::max(enemies[i], standing);
        if (standing > 0) {
            current = static_cast<int>(i);
            fill = 1 - static_cast<float>(standing) / static_cast<float>(enemies[i]);
            break;
        }
    }
    // SetCurrentLevel opens one indicator and closes none, so the old mark has to go first.
    for (const auto& step : progressBar->Steps())
        if (step) step->CloseIndicator();
    progressBar->SetCurrentLevel(current, fill, false, true);
}
