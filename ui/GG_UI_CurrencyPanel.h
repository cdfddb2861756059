// The coin side of a level: the balance during play, the chest's coins, and on a win the reward screen
// with its swinging needle. The get button pays the plain reward; the claim button stops the needle and,
// once a rewarded advert has paid out, pays the reward times the multiplier under the needle.
#pragma once

#include <string>

#include "core/Event.h"
#include "core/GameData.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "ui/GG_UI_CoinPanel.h"
#include "ui/GG_UI_CurrencyLevelEnd.h"

class GG_UI_CurrencyPanel : public engine::Component {
  public:
    // The needle swings between these angles; the bands of the multipliers lie inside.
    static constexpr float kSwingDegrees = 17.0f;
    static constexpr float kSwingSpeed = 2.5f;
    static constexpr float kInputPauseSeconds = 1.0f;

    engine::Ref<GG_UI_CoinPanel> coinPanel;
    engine::Ref<GG_UI_CurrencyLevelEnd> levelEnd;
    int chestCoin = 0;
    GameData* gameData = nullptr;
    engine::Ref<engine::GameObject> multiRevenuePanel;
    engine::Ref<engine::Transform> indicator;
    engine::Ref<engine::Text> claimText;
    engine::Ref<engine::Text> claimCoinText;
    engine::Ref<engine::Text> getCoinText;
    engine::Ref<engine::GameObject> regularClaimButton; // layout only

    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    // Handed the saved record by the user-interface root when the level is set up; the needle starts.
    void SetVariable(GameData* data);
    void ChestOpen(int coin);
    void GameOver(bool b);
    void UpdateIndicator();
    void GETBUTTON();
    void APPLYCLAIM();
    void EnableInput();
    engine::Routine EndGame(int start, int end);
    static bool IsInternetAvailable();

    // The base reward of a won level by levels won so far: 50, from 30 on 75, from 60 on 100.
    static int RewardBase(int levelLoop);
    // The multiplier under a needle at `angle` degrees either side of the centre; 1 at the centre itself.
    static int Multiplier(float angle);
    static std::string ClaimCaption(int multiplier);

    // For the dump and tests.
    float RotZ() const { return rotZ; }
    int WinCalculateCoin() const { return winCalculateCoin; }
    bool Swinging() const { return loop; }
    bool InputAvailable() const { return _isInputAvailable; }
    // A paid claim is still counting up (after its advert has closed); the next level waits for it.
    bool Counting() const { return counting_; }
    bool Shown() const;

  private:
    void ClaimSucceeded();
    // The way on when no advert can pay the claim: the plain reward.
    void PayPlainReward();
    void PauseInput();
    // Coins fly from `from` (screen pixels) to the reward's icon while it counts for `seconds`.
    void FlyCoins(engine::Vec2 from, float seconds);
    static bool RewardedOnScreen();

    bool _isInputAvailable = true;
    float rotZ = 0;
    bool loop = false;
    int winCalculateCoin = 0;
    bool lost_ = false; // a lost level never turns into a won one
    bool paid_ = false; // one payment per reward screen
    bool counting_ = false;
    Connections events_; // ended in the disabled hook, and with the component
};
