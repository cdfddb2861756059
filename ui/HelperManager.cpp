/*
 * Fight, upgrade and friendly placement events lead to HelperControl, which starts a delayed check
 * of the scene. The check sums the enemies of each floor, compares the sums with the hero's number
 * and opens or closes the panel given through SetVariable. NextTower and GameOver only set flags,
 * which the check reads after its waits: the first skips one check, the second ends all later
 * ones.
 */
#include "ui/HelperManager.h"

#include <cstdint>

#include "battle/BattleEvents.h"
#include "battle/Character.h"
#include "battle/CharacterUpgrade.h"
#include "battle/CharacterUpgradeManager.h"
#include "battle/Lock.h"
#include "battle/LockKey.h"
#include "battle/Slot.h"
#include "battle/Tower.h"
#include "core/EventManager.h"
#include "platform/engine/Scene.h"
#include "sdk/ADManager.h"
#include "ui/HelperPanel.h"

void HelperManager::OnEnable() {
    events_ += EventManager::FightManagerCompleted.Connect(this, &HelperManager::HelperControl);
    events_ += EventManager::UpgradeManagerComplate.Connect(this, &HelperManager::HelperControl);
    events_ += EventManager::TowerManagerIsNextTower.Connect(this, &HelperManager::NextTower);
    events_ += EventManager::GameOver.Connect(this, &HelperManager::GameOver);
    events_ += EventManager::CharacterPlace.Connect(this, &HelperManager::CharacterPlace);
}

void HelperManager::OnDisable() {
    events_.Clear();
}

// The hero is looked up here once; without one, each check stops before touching the panel.
void HelperManager::OnStart() {
    CharacterUpgradeManager* outfit = engine::FindObjectOfType<CharacterUpgradeManager>();
    player = outfit ? outfit->character.get() : nullptr;
}

void HelperManager::SetVariable(HelperPanel* panel) {
    helperPanel = panel;
}

void HelperManager::HelperControl() {
    // The newest check wins.
    if (cor_Helper) StopRoutine(cor_Helper);
    // A check still waiting is dropped and the wait begins again, so two events in one frame give
    // one verdict.
    cor_Helper = StartRoutine(f_HelperControl());
}

void HelperManager::CharacterPlace(Character* figure) {
    // Taking the hero up closed the offer; a drop that neither fights nor upgrades is checked too.
    if (figure && figure->startSlotType == SlotType::Friendly) HelperControl();
}

void HelperManager::NextTower(TowerManager*) {
    nextTower = true;
}

void HelperManager::GameOver(bool) {
    gameover = true;
}

std::vector<int> HelperManager::EnemyValues() {
    std::vector<int> values;
    for (Tower* floor : engine::FindObjectsOfType<Tower>()) {
        long long sum = 0;
        for (const engine::Ref<Slot>& slot : floor->slots) {
            Character* figure = slot ? slot->character.get() : nullptr;
            if (figure && figure->startSlotType == SlotType::Enemy) sum += figure->healt;
        }
        // A floor whose enemies sum to zero adds no entry. The 64-bit sum is capped before
        // narrowing: two enemies of 2,000,000,000 give 2,147,483,647 rather than a negative
        // number.
        if (sum != 0) values.push_back(sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum));
    }
    return values;
}

bool HelperManager::Stuck(const std::vector<int>& enemyValues, int healt) {
    // A tie wins the fight, so a floor whose sum equals the hero's number can be beaten.
    for (int value : enemyValues)
        if (value <= healt) return false;
    // Reached when every sum is above the number, or the list is empty: sums 12 and 30 leave a
    // hero of 11 stuck, one of 12 not.
    return true;
}

bool HelperManager::OpenUpgradeExists() {
    for (Tower* floor : engine::FindObjectsOfType<Tower>()) {
        for (const engine::Ref<Slot>& slot : floor->slots) {
            if (!slot || !slot->characterUpgrade) continue;
            // Only the floor's first pick-up counts; on a closed slot the next floor is looked at.
            if (slot->slotType != SlotType::Block) return true;
            break;
        }
    }
    return false;
}

bool HelperManager::ShouldOffer(const std::vector<int>& enemyValues, int healt) {
    if (!Stuck(enemyValues, healt)) return false;
    Vessly::ADManager* ads = Vessly::ADManager::Instance();
    if (!ads || !ads->IsRewardedAvailable()) return false;
    if (engine::FindObjectsOfType<CharacterUpgrade>().empty()) return true;
    // Pick-ups remain here, so the offer needs all three: a lock, no key, and no floor whose first
    // pick-up is on an open slot.
    return !engine::FindObjectsOfType<Lock>().empty() && engine::FindObjectsOfType<LockKey>().empty() &&
           !OpenUpgradeExists();
}

engine::Routine HelperManager::f_HelperControl() {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    // The flag is used up here, so a tower change suppresses one check and the next event is
    // judged normally.
    if (nextTower) {
        nextTower = false;
        co_return;
    }
    co_await engine::EndOfFrame();
    if (gameover) co_return;
    allEnemyValue = EnemyValues();
    if (!player) co_return;
    // A move that left the hero a way on takes an offer still shown away.
    if (helperPanel) helperPanel->OpenClosePanel(ShouldOffer(allEnemyValue, player->healt));
}
