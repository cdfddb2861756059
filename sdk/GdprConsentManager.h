// The consent gate: nothing that needs consent starts before the consent dialog package reports the
// player's confirmation. The check runs once per run, half a second after the loading scene asks for it.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/Owner.h"
#include "sdk/ConsentInfo.h"

namespace Corvane {

class GdprConsentManager : public engine::Component {
  public:
    static GdprConsentManager* Instance() { return _instance.get(); }
    static inline Event<ConsentInfo> OnGdprConsentVerified;

    // Starts the check once per run and returns at once.
    static void CheckForGdprConsent();
    // The record of this run's gate; a run without one has no answer.
    static ConsentInfo GetConsentInfo() { return _instance ? _gdprConsentInfo : ConsentInfo(); }

    void OnCreate() override;

  private:
    engine::Routine f_CheckForGdprConsent();
    void OnConsentConfirmed();

    static inline engine::Ref<GdprConsentManager> _instance;
    static inline ConsentInfo _gdprConsentInfo;
    static inline bool _isConsentWindowShown = false;
    // The package's confirmation never reaches a gate that has gone.
    services::Owner package_;
};

} // namespace Corvane
