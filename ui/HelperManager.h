// Decides after every fight and every upgrade whether the hero is stuck (no floor left whose enemies it
// beats outright) with no pick-up to help it on, and then offers the hint panel.
#pragma once

#include <vector>

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

class Character;
class HelperPanel;
class TowerManager;

class HelperManager : public engine::Component {
  public:
    std::vector<int> allEnemyValue;
    engine::Ref<Character> player;
    bool nextTower = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    // Handed the hint panel by the user-interface root when the level is set up.
    void SetVariable(HelperPanel* panel);
    void HelperControl();
    void CharacterPlace(Character* figure);
    void NextTower(TowerManager*);
    void GameOver(bool);

    // The rules of one check, on the scene as it stands.
    static std::vector<int> EnemyValues();
    static bool Stuck(const std::vector<int>& enemyValues, int healt);
    static bool OpenUpgradeExists();
    // Stuck, and either no pick-up is left or a lock waits for its key with no pick-up on an open slot.
    static bool ShouldOffer(const std::vector<int>& enemyValues, int healt);

  private:
    engine::Routine f_HelperControl();

    engine::Ref<HelperPanel> helperPanel;
    bool gameover = false;
    engine::RoutineHandle cor_Helper;
    Connections events_; // ended in the disabled hook, and with the component
};
