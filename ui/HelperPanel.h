// The hint offer: a panel whose button plays a rewarded advert that, once it pays out, makes the hero's
// number five times as large. It never opens after the level is over.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class Character;

class HelperPanel : public engine::Component {
  public:
    static constexpr int kBoost = 5;
    static constexpr float kBoostSeconds = 1.0f;

    engine::Ref<engine::GameObject> panel;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void OpenClosePanel(bool active);
    void X5BUTTON();
    void RandomButton();
    void GameOver(bool);
    void CharacterTake(Character* figure);

    bool Shown() const { return panel && panel->activeInHierarchy(); }

  private:
    engine::Ref<Character> player;
    bool gameOver = false;
    Connections events_; // ended in the disabled hook, and with the component
};
