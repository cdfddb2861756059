// The attribution component: starts the attribution SDK once consent has been confirmed and forwards ad
// revenue to its ad revenue module. Kept across scene loads.
#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Owner.h"

namespace Vessly {

class AppsFlyerAnalytics : public engine::Component {
  public:
    // The ad mediation SDK named as the revenue's mediation platform.
    static constexpr const char* kMediation = "Applovin";

    // The live component, or none.
    static AppsFlyerAnalytics* Instance() { return _instance.get(); }

    // Deployment settings of the attribution service.
    std::string devKey;
    std::string appID;
    bool HasInitialized = false;
    // Forced on in a development build; the ad manager reads it too.
    bool isDebugMode = false;

    void OnCreate() override;
    void OnDestroy() override;

    // Starts the attribution SDK, once; called when consent is confirmed.
    void Initialize();
    // Builds the revenue record of one paid impression and sends it.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const services::AdDetails& adInfo);
    // One ad revenue entry from a record of "adUnitIdentifier", "currency", "networkName", "value" and
    // "location".
    static void SendAdRevenue(std::map<std::string, std::string> data);
    // An attribution event; every parameter is sent as its text.
    void SendEvent(const std::string& eventName, const nlohmann::ordered_json& parameters);
    void AppsFlyerOnRequestResponse(int statusCode);

  private:
    static inline engine::Ref<AppsFlyerAnalytics> _instance;
    services::Owner _owner;
};

} // namespace Vessly
