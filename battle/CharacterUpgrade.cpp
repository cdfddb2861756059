/*
 * Lays an upgrade pickup on the nearest Friendly slot and later spends it on one figure. OnStart
 * grows it from nothing, registers it in the slot's characterUpgrade and shows its label and mesh.
 * Upgrade changes the figure's power, dresses the figure, leaves an effect on it and destroys the
 * pickup, so it works once.
 */
#include "battle/CharacterUpgrade.h"

#include <cstdio>

#include "battle/Character.h"
#include "battle/CharacterUpgradeManager.h"
#include "battle/Slot.h"
#include "core/Power.h"
#include "core/Strings.h"
#include "core/VesslyFunction.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "sdk/SoundManager.h"

using core::FloatText;

void CharacterUpgrade::OnStart() {
    transform()->SetLocalScale(engine::Vec3::Zero());
    engine::Tween::Scale(transform(), engine::Vec3::One(), 0.5f);
    if (Slot* slot = Slot::FindNearSlot(transform()->position(), SlotType::Friendly)) {
        slot->characterUpgrade = this;
        transform()->SetParent(slot->transform(), true);
        transform()->SetLocalPosition(engine::Vec3::Zero());
    } else {
        // Without a slot the pickup still shows its label and mesh, but no slot refers to it.
        engine::Log::Write(gameObject()->name() + ": no free Friendly slot to lie on.");
    }
    WriteInfo();
    OpenMesh();
}

std::string CharacterUpgrade::InfoText(UpgradeType type, float value) {
    switch (type) {
    case UpgradeType::Percent:
        return "+" + FloatText(value) + "%";
    case UpgradeType::Multiple:
        return "x" + FloatText(value);
    case UpgradeType::Add:
        return "+" + Vessly::VesslyFunction::ScoreShow(value);
    case UpgradeType::Null:
        // A kind of Null falls through to the empty text, which leaves the label blank.
        break;
    }
    return "";
}

void CharacterUpgrade::WriteInfo() {
    if (infoText) infoText->text = InfoText(upgradeType, value);
}

void CharacterUpgrade::OpenMesh() {
    for (UpgradeData& data : upgradeDatas) {
        if (data.upgradeType != upgradeType) continue;
        if (data.mesh) data.mesh->SetActive(true);
        // The first record of the kind ends the search, even when it has no mesh.
        return;
    }
}

float CharacterUpgrade::CalculateOperation(float characterHealt) const {
    return ApplyUpgrade(upgradeType, value, characterHealt);
}

int32_t CharacterUpgrade::ToHealt(float value, int32_t whenNotANumber) {
    return PowerFromFloat(value, whenNotANumber);
}

void CharacterUpgrade::Upgrade(Character* character) {
    if (!character) return;
    SoundManager::Play("pickup");
    int32_t old = character->healt;
    // The power takes its final value at once and only the label counts up, so a fight started
    // meanwhile reckons with the new power. The old power is kept if the result is not a number.
    character->healt = ToHealt(CalculateOperation(static_cast<float>(old)), old);
    engine::Ref<Character> figure = character;
    engine::Tween::Int(*character, old, character->healt, 0.5f, [figure](int shown) {
        if (figure) figure->WriteHealt(shown);
    }).SetEase(engine::Ease::Linear);
    CharacterUpgradeManager* dresser = character->gameObject()->GetComponent<CharacterUpgradeManager>();
    if (!dresser) dresser = character->gameObject()->GetComponentInChildren<CharacterUpgradeManager>(true);
    if (dresser) dresser->OpenUpgrade(upgradeType);
    // Parented to the figure, the effect moves with it and outlives the pickup destroyed below.
    engine::GameObject* fx = engine::Instantiate(upgradeFx, transform()->position(), engine::Quat::Identity(),
                                                 character->transform());
    engine::Destroy(fx, 2);
    engine::Destroy(gameObject());
}

void CharacterUpgrade::OnValidate() {
    for (UpgradeData& data : upgradeDatas)
        data.className = UpgradeTypeName(data.upgradeType);
}
