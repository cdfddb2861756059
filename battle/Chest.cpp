/*
 * Polls the guard each frame and, once it has fallen, detaches the chest and opens it. The coins
 * are announced earlier, at the start, whether or not the chest is ever opened.
 */
#include "battle/Chest.h"

#include "battle/Character.h"
#include "core/EventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "sdk/SoundManager.h"

namespace {
constexpr float kLidOpenDegrees = 80.0f;
constexpr float kLidSeconds = 1.0f;
} // namespace

void Chest::OnStart() {
    if (EventManager::SetChest.Count() > 0) EventManager::SetChest.Raise(coin);
}

void Chest::OnFrame() {
    if (!character || !character->fall) return;
    // Dropping the guard makes the check above fail from now on, so the chest opens once.
    character = nullptr;
    // The guard's floor may go away; the open chest stays where it stands.
    transform()->SetParent(nullptr, true);
    SetActive(true);
    SoundManager::Play("chest");
}

void Chest::SetActive(bool value) {
    if (fx) fx->SetActive(value);
    if (hinge)
        engine::Tween::LocalRotate(hinge.get(), {value ? kLidOpenDegrees : 0.0f, 0, 0}, kLidSeconds,
                                   engine::RotateMode::Shortest);
}

// Call it before OnStart: coins set later are stored but not sent to the SetChest listeners.
void Chest::SetSceneData(int coinValue, engine::GameObject* fxValue, engine::Transform* hingeValue,
                         Character* guard) {
    coin = coinValue;
    fx = fxValue;
    hinge = hingeValue;
    character = guard;
}

Character* Chest::GetCharacter() const {
    return character.get();
}
