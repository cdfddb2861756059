// The consent gate: nothing that needs consent starts before the consent dialog package reports the
// player's confirmation. The check runs once per run, half a second after the loading scene asks for it.
#pragma once

#include "core/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"
#include "platform/services/Owner.h"
#include "sdk/ConsentInfo.h"

namespace Corvane {

class GdprConsentManager : public engine::Component {
  public:
    static GdprConsentManager* Instance() { return _instance.get(); }
    static inline Event<ConsentInfo> OnGdprConsentVerified;

    // Starts the check once per run and returns at once.
    static void CheckForGdprConsent();
    static ConsentInfo GetConsentInfo() { return Run()._gdprConsentInfo; }

    void OnCreate() override;

  private:
    engine::Routine f_CheckForGdprConsent();
    void OnConsentConfirmed();

    // What the gate knows lives as long as the run's world: a new run starts from no answer.
    struct RunState {
        ConsentInfo _gdprConsentInfo;
        bool _isConsentWindowShown = false;
    };
    static RunState& Run() { return engine::World::Current().Local<RunState>(); }

    static inline engine::Ref<GdprConsentManager> _instance;
    // The package's confirmation never reaches a gate that has gone.
    services::Owner package_;
};

} // namespace Corvane
