// The platform's native rate dialog, offered instead of the in-game panel: one second after it is asked
// for, and only online and while the player has not answered rate or no thanks ("AndriodRated").
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/services/Owner.h"

enum class MessageState : int { RATED = 0, REMIND = 1, DECLINED = 2 };

class RatePopUpAndroid : public engine::Component {
  public:
    static constexpr const char* kRatedKey = "AndriodRated";
    static constexpr const char* kProductName = "Floorfall";

    // The first instance made; never replaced.
    static RatePopUpAndroid* Instance() { return _instance.get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void RequestStoreReview();
    void OnRateUSPopupComplete(MessageState state);

  private:
    engine::Routine f_RequestStoreReview();

    static inline engine::Ref<RatePopUpAndroid> _instance;
    services::Owner owner_; // the dialog's answers reach this component only while it is enabled
};
