// The facade of the SDK layer: waits for the consent gate, then starts the ad network (through the ad
// manager), game analytics and the social platform; after that it is the one door through which the game
// reports a level's start, completion and failure.
#pragma once

#include <string>

#include "core/Event.h"
#include "core/Singleton.h"
#include "platform/services/Owner.h"
#include "sdk/ConsentInfo.h"
#include "sdk/SdkServices.h"

namespace Corvane {

class SDKManager : public Singleton<SDKManager> {
  public:
    static constexpr const char* kTypeName = "Corvane.SDKManager";

    // Analytics has been started once; never cleared. The ad manager gates its ad events on it.
    bool IsGAInitialized = false;

    void OnCreate() override;
    void OnStart() override;

    void OnLevelStartedEvent(int levelIndex);
    void OnLevelCompletedEvent(int levelIndex);
    void OnLevelFailEvent(int levelIndex);
    // The string families (one to three progressions, with or without a score) pass straight to
    // analytics, gated like the rest.
    template <class... More> void OnLevelStartedEvent(const std::string& progression1, const More&... more) {
        Progression(services::ProgressionStatus::Start, progression1, more...);
    }
    template <class... More>
    void OnLevelCompletedEvent(const std::string& progression1, const More&... more) {
        Progression(services::ProgressionStatus::Complete, progression1, more...);
    }
    template <class... More> void OnLevelFailEvent(const std::string& progression1, const More&... more) {
        Progression(services::ProgressionStatus::Fail, progression1, more...);
    }

    void GDPRConsentManager_OnGDPRConsentVerified(ConsentInfo consentInfo);
    void InitializeStartupSDKs(ConsentInfo consentInfo);
    void InitializeGA();
    void InitializeFacebook();
    // Runs the SDK report; InitializeGA schedules it three seconds on.
    void ReportSDKInfo();

    bool IsStarted() const { return sdkInitialized; }
    // "Level-0007", "Level-12345".
    static std::string LevelName(int levelIndex);

  private:
    template <class... Parts> void Progression(services::ProgressionStatus status, const Parts&... parts) {
        services::Services* services = SdkServices::Get();
        if (sdkInitialized && services) services->Analytics().RecordProgression(status, parts...);
    }

    bool sdkInitialized = false;
    // Kept for the manager's whole life, which is the run's.
    Connection consentVerified_;
    services::Owner social_;
};

} // namespace Corvane
