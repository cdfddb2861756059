/*
 * Answers a taken upgrade with an event, a victory animation and the outfit pieces of that kind.
 * Pieces from earlier upgrades stay on beside the new ones.
 */
#include "battle/CharacterUpgradeManager.h"

#include "battle/Character.h"
#include "core/EventManager.h"
#include "platform/engine/Animator.h"

namespace {

void Cheer(const engine::Ref<Character>& character) {
    if (character && character->animator) character->animator->SetTrigger("Victory");
}

} // namespace

void CharacterUpgradeManager::OpenUpgrade(UpgradeType type) {
    // The event and the cheer come before the search, so they happen even when no record matches
    // the kind.
    EventManager::UpgradeManagerComplate.Raise();
    Cheer(character);
    for (UpgradeObjectData& data : upgradeObjectDatas) {
        if (data.upgradeType != type) continue;
        for (const engine::Ref<engine::GameObject>& piece : data.mesh)
            if (piece) piece->SetActive(true);
        // Only the first matching record is used.
        return;
    }
}

void CharacterUpgradeManager::OpenCloak() {
    if (cloak) cloak->SetActive(true);
}

void CharacterUpgradeManager::OpenLockKey() {
    Cheer(character);
}

void CharacterUpgradeManager::OnValidate() {
    for (UpgradeObjectData& data : upgradeObjectDatas)
        data.className = UpgradeTypeName(data.upgradeType);
}
