/*
 * Wraps the attribution service in a kept component. Initialize starts the service once, after
 * which revenue and game events are flattened into text maps and handed to it. Each sender looks
 * up the hub again and drops its data if there is none.
 */
#include "sdk/AppsFlyerAnalytics.h"

#include <cstdlib>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "sdk/AdRevenueTracker.h"
#include "sdk/KeptInstance.h"
#include "sdk/SdkServices.h"

namespace Vessly {

void AppsFlyerAnalytics::OnCreate() {
    // Only ever switches debugging on, so a value set beforehand survives in other builds.
    if (engine::Application::isDevelopmentBuild()) isDebugMode = true;
    Corvane::BecomeKeptInstance(_instance, this);
}

void AppsFlyerAnalytics::OnDestroy() {
    // The response handler captures a bare this, so its connection must end with the component.
    _owner.End();
}

void AppsFlyerAnalytics::Initialize() {
    services::Services* hub = Corvane::SdkServices::Get();
    if (HasInitialized || !hub) return;
    services::AttributionService& sdk = hub->Attribution();
    // Connected ahead of Start so that the response to the first request is not missed.
    sdk.requestResponse.Connect(_owner, [this](int statusCode) { AppsFlyerOnRequestResponse(statusCode); });
    sdk.Initialize(devKey, appID);
    sdk.SetDebug(isDebugMode);
    sdk.StartAdRevenue();
    sdk.SetAdRevenueDebug(isDebugMode);
    sdk.Start();
    engine::Log::Write("[Appsflyer] Init complete");
    HasInitialized = true;
}

void AppsFlyerAnalytics::OnAdRevenuePaidEvent(const std::string& adUnitId,
                                              const services::AdDetails& adInfo) {
    // The map holds only text, so revenue is written out as a string here and parsed back in
    // SendAdRevenue.
    SendAdRevenue({{"adUnitIdentifier", adUnitId},
                   {"currency", "USD"},
                   {"networkName", adInfo.networkName},
                   {"value", engine::Json::Dump(adInfo.revenue)},
                   {"location", AdRevenueTracker::CountryCode()}});
}

// Network, revenue and currency travel as separate arguments, so their keys are erased and just
// the remainder, such as the unit and location, goes along as extras. The map is a copy, which
// leaves the caller's untouched. A missing value key reads as empty text and gives revenue 0.
void AppsFlyerAnalytics::SendAdRevenue(std::map<std::string, std::string> data) {
    services::Services* hub = Corvane::SdkServices::Get();
    if (!hub) return;
    std::string network = data["networkName"];
    double revenue = std::strtod(data["value"].c_str(), nullptr);
    data.erase("networkName");
    data.erase("value");
    data.erase("currency");
    hub->Attribution().LogAdRevenue(network, kMediation, revenue, "USD", data);
}

void AppsFlyerAnalytics::SendEvent(const std::string& eventName, const nlohmann::ordered_json& parameters) {
    services::Services* hub = Corvane::SdkServices::Get();
    if (!hub) return;
    std::map<std::string, std::string> texts;
    // Strings are copied as they stand and other values go through the JSON writer, so a number 3
    // arrives as the text 3.
    for (auto& [key, value] : parameters.items())
        texts[key] = value.is_string() ? value.get<std::string>() : engine::Json::Dump(value);
    hub->Attribution().RecordEvent(eventName, texts);
}

void AppsFlyerAnalytics::AppsFlyerOnRequestResponse(int statusCode) {
    if (services::Services* hub = Corvane::SdkServices::Get())
        hub->Attribution().Log("AppsFlyerOnRequestResponse", " status code " + std::to_string(statusCode));
}

} // namespace Vessly
