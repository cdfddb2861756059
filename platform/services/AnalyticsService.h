// The game analytics service: progression and ad events, the end of a session and the impressions it
// forwards from the ad network, recorded in the event log under the service name "game_analytics".
// Nothing is recorded before Initialize, as the real service would send nothing.
#pragma once

#include <optional>
#include <string>

#include "platform/services/AdNetwork.h"
#include "platform/services/EventLog.h"
#include "platform/services/Owner.h"

namespace services {

enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Request, Loaded, Show, FailedShow, Clicked, RewardReceived };
enum class AdType { RewardedVideo, Interstitial, Banner };
enum class AdErrorKind { Undefined, NoFill, Offline, UnableToPrecache, Unknown };

// The names the records carry: "start", "failed_show", "rewarded_video", "no_fill", ...
const char* NameOf(ProgressionStatus status);
const char* NameOf(AdAction action);
const char* NameOf(AdType type);
const char* NameOf(AdErrorKind kind);

class AnalyticsService {
  public:
    static constexpr const char* kService = "game_analytics";

    explicit AnalyticsService(EventLog& log) : log_(log) {}

    // Verbose: every recorded event is also written as a log line.
    void SetVerbose(bool verbose) { verbose_ = verbose; }
    void Initialize() { initialized_ = true; }
    bool IsInitialized() const { return initialized_; }
    // From now on every revenue-paid impression of the network is recorded as "ad_impression".
    void ForwardImpressionsOf(AdNetwork& network);
    void EndSession();

    // One to three progression strings, joined with ':' in the record; the score only when given.
    void RecordProgression(ProgressionStatus status, const std::string& progression1,
                           std::optional<int> score = std::nullopt);
    void RecordProgression(ProgressionStatus status, const std::string& progression1,
                           const std::string& progression2, std::optional<int> score = std::nullopt);
    void RecordProgression(ProgressionStatus status, const std::string& progression1,
                           const std::string& progression2, const std::string& progression3,
                           std::optional<int> score = std::nullopt);

    void RecordAd(AdAction action, AdType type, const std::string& network, const std::string& placement);
    void RecordAd(AdAction action, AdType type, const std::string& network, const std::string& placement,
                  AdErrorKind errorKind);

    // A design event: one entry of the SDK report.
    void RecordDesign(const std::string& eventId);

  private:
    void Record(const std::string& name, nlohmann::ordered_json params);
    void RecordImpression(const AdDetails& info);

    EventLog& log_;
    bool initialized_ = false;
    bool verbose_ = false;
    bool subscribed_ = false;
    Owner impressions_;
};

} // namespace services
