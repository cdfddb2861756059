// The remote configuration component: checks the app platform's dependencies, records the first installed
// version, sets the local defaults of the remote keys, fetches and activates the remote values and pushes
// the interstitial delay into the ad manager and into storage. It also sends the app analytics level
// events, once set up. Starts on its own, without waiting for consent; kept across scene loads.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/services/AppPlatform.h"
#include "platform/services/Owner.h"

namespace Vessly {

class FirebaseController : public engine::Component {
  public:
    // Remote keys and their local defaults.
    static constexpr const char* kAdDelayKey = "int_ad_delay_android";
    static constexpr int kAdDelayDefault = 15;
    static constexpr const char* kAppOpenDelayKey = "app_open_ad_delay";
    static constexpr int kAppOpenDelayDefault = 60;
    static constexpr const char* kDimensionKey = "dimension_name";
    // The version an installation that stored "int_ad_delay" before this key existed is taken for.
    static constexpr const char* kLegacyVersion = "1.56";

    // The live component, or none.
    static FirebaseController* Instance() { return _instance.get(); }

    services::DependencyStatus dependencyStatus = services::DependencyStatus::UnavailableOther;
    // Remote configuration is set up and its fetch started; gates the level events and the purchase event.
    bool isFirebaseInitialized = false;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void OnLevelStartedEvent(int levelIndex);
    void OnLevelCompletedEvent(int levelIndex);
    void OnLevelFailEvent(int levelIndex);

    // A remote long narrowed to an int delay in seconds: clamped to [0, 2^31 - 1], with one log line when
    // it had to be. A value that is not a whole number gives none, with one log line.
    static std::optional<int> DelayFromRemote(const std::string& key, const nlohmann::ordered_json& value);

  private:
    engine::Routine f_InitializeFirebase();
    void OnFetchComplete();
    void LoadRemoteValues();
    void RecordLevelEnd(int levelIndex, bool success);

    static inline engine::Ref<FirebaseController> _instance;
    services::Owner _owner;
};

} // namespace Vessly
