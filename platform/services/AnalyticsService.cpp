/*
 * Turns game and advert happenings into named events with JSON parameters and writes them to the
 * event log. The public Record methods and the impression handler all end in Record, which drops
 * events until Initialize has been called and adds a log line for each one when verbose. Enum
 * values are written as the fixed words the NameOf functions return, so changing one of those
 * words changes the recorded data.
 */
#include "platform/services/AnalyticsService.h"

#include <utility>

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"

namespace services {

const char* NameOf(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "start";
    case ProgressionStatus::Complete:
        return "complete";
    case ProgressionStatus::Fail:
        return "fail";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new enumerator lacks its name.
    return "";
}

const char* NameOf(AdAction action) {
    switch (action) {
    case AdAction::Request:
        return "request";
    case AdAction::Loaded:
        return "loaded";
    case AdAction::Show:
        return "show";
    case AdAction::FailedShow:
        return "failed_show";
    case AdAction::Clicked:
        return "clicked";
    case AdAction::RewardReceived:
        return "reward_received";
    }
    return "";
}

const char* NameOf(AdType type) {
    switch (type) {
    case AdType::RewardedVideo:
        return "rewarded_video";
    case AdType::Interstitial:
        return "interstitial";
    case AdType::Banner:
        return "banner";
    }
    return "";
}

const char* NameOf(AdErrorKind kind) {
    switch (kind) {
    case AdErrorKind::Undefined:
        return "undefined";
    case AdErrorKind::NoFill:
        return "no_fill";
    case AdErrorKind::Offline:
        return "offline";
    case AdErrorKind::UnableToPrecache:
        return "unable_to_precache";
    case AdErrorKind::Unknown:
        return "unknown";
    }
    return "";
}

void AnalyticsService::ForwardImpressionsOf(AdNetwork& network) {
    // Connecting again would record each impression twice, so only the first call takes effect,
    // even if a later one passes another network.
    if (subscribed_) return;
    subscribed_ = true;
    // The handler captures this, so the service must stay in place while it is connected.
    // Impressions that arrive before Initialize are dropped by Record, not kept for later.
    auto forward = [this](const std::string&, const AdDetails& info) { RecordImpression(info); };
    network.banner.revenuePaid.Connect(impressions_, forward);
    network.interstitial.revenuePaid.Connect(impressions_, forward);
    network.rewarded.revenuePaid.Connect(impressions_, forward);
}

void AnalyticsService::EndSession() {
    // The explicit object() is recorded as {}; a default-constructed value would be null.
    Record("session_end", nlohmann::ordered_json::object());
}

void AnalyticsService::RecordProgression(ProgressionStatus status, const std::string& progression1,
                                         std::optional<int> score) {
    nlohmann::ordered_json params = {{"status", NameOf(status)}, {"progression", progression1}};
    // Tests whether a score was given, not its value, so a score of 0 is still recorded.
    if (score) params["score"] = *score;
    Record("progression", std::move(params));
}

void AnalyticsService::RecordProgression(ProgressionStatus status, const std::string& progression1,
                                         const std::string& progression2, std::optional<int> score) {
    // Joins the strings and calls the first overload: "world1" and "level3" are recorded as
    // "world1:level3".
    RecordProgression(status, progression1 + ":" + progression2, score);
}

void AnalyticsService::RecordProgression(ProgressionStatus status, const std::string& progression1,
                                         const std::string& progression2, const std::string& progression3,
                                         std::optional<int> score) {
    RecordProgression(status, progression1 + ":" + progression2 + ":" + progression3, score);
}

void AnalyticsService::RecordAd(AdAction action, AdType type, const std::string& network,
                                const std::string& placement) {
    Record("ad", {{"action", NameOf(action)},
                  {"adType", NameOf(type)},
                  {"network", network},
                  {"placement", placement}});
}

// Differs from the overload above only by the errorKind member, which is absent there rather than
// empty.
void AnalyticsService::RecordAd(AdAction action, AdType type, const std::string& network,
                                const std::string& placement, AdErrorKind errorKind) {
    Record("ad", {{"action", NameOf(action)},
                  {"adType", NameOf(type)},
                  {"network", network},
                  {"placement", placement},
                  {"errorKind", NameOf(errorKind)}});
}

void AnalyticsService::RecordDesign(const std::string& eventId) {
    // The outer braces hold one key and value pair, which nlohmann reads as an object with one
    // member.
    Record("design", {{"eventId", eventId}});
}

void AnalyticsService::RecordImpression(const AdDetails& info) {
    Record("ad_impression", {{"adUnitIdentifier", info.adUnitIdentifier},
                             {"networkName", info.networkName},
                             {"revenue", info.revenue}});
}

void AnalyticsService::Record(const std::string& name, nlohmann::ordered_json params) {
    if (!initialized_) {
        // This notice is written whether or not verbose is on, so a wrong call order shows in the
        // log.
        engine::Log::Write("game analytics: '" + name + "' before initialising, dropped");
        return;
    }
    // The dump has to come before the call below, which moves params away.
    if (verbose_) engine::Log::Write("game analytics: " + name + " " + engine::Json::Dump(params));
    log_.Record(kService, name, std::move(params));
}

} // namespace services
