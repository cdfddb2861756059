/*
 * Turns a verified consent into a running or stopped SDK layer, and passes level results to
 * analytics. OnStart subscribes to the consent gate; its event reaches InitializeStartupSDKs,
 * which starts the SDKs or ends the analytics session. The flag sdkInitialized ties the two halves
 * together: Progression drops level events while it is false.
 */
#include "sdk/SDKManager.h"

#include <cstdio>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "sdk/ADManager.h"
#include "sdk/FirebaseController.h"
#include "sdk/GdprConsentManager.h"
#include "sdk/SdkReporter.h"
#include "sdk/SdkServices.h"

namespace Corvane {
namespace {

using services::ProgressionStatus;

// Start, stop or leave alone, by the verified consent.
enum class Decision { Nothing, Start, Stop };

// An unverified answer changes nothing, whatever its other fields say. Once verified, only a user
// to whom consent applies and who refused analytics gives Stop; where it does not apply,
// AnalyticsConsentGiven is ignored and the result is Start.
Decision Decide(const ConsentInfo& info) {
    if (!info.ConsentVerified) return Decision::Nothing;
    if (info.ConsentState == ConsentState::Applies && !info.AnalyticsConsentGiven) return Decision::Stop;
    return Decision::Start;
}

} // namespace

std::string SDKManager::LevelName(int levelIndex) {
    char digits[16];
    // Four digits is a minimum width, so longer numbers keep all their digits. The longest int, a
    // minus sign and ten digits, fits the buffer with its terminator.
    std::snprintf(digits, sizeof digits, "%04d", levelIndex);
    return std::string("Level-") + digits;
}

void SDKManager::OnCreate() {
    Singleton<SDKManager>::OnCreate();
    // Tested after the base call, so that only the registered instance is kept across scene loads.
    if (gameObject() && Instance() == this) engine::DontDestroyOnLoad(gameObject());
}

void SDKManager::OnStart() {
    // Never ended while the manager lives: disabling it does not stop it hearing the gate.
    if (consentVerified_.connected()) return;
    consentVerified_ = GdprConsentManager::OnGdprConsentVerified.Connect(
        this, &SDKManager::GDPRConsentManager_OnGDPRConsentVerified);
}

void SDKManager::OnLevelStartedEvent(int levelIndex) {
    Progression(ProgressionStatus::Start, LevelName(levelIndex));
    // App analytics applies its own gate.
    if (auto* firebase = Vessly::FirebaseController::Instance()) firebase->OnLevelStartedEvent(levelIndex);
}

void SDKManager::OnLevelCompletedEvent(int levelIndex) {
    Progression(ProgressionStatus::Complete, LevelName(levelIndex));
    // App analytics applies its own gate.
    if (auto* firebase = Vessly::FirebaseController::Instance()) firebase->OnLevelCompletedEvent(levelIndex);
}

void SDKManager::OnLevelFailEvent(int levelIndex) {
    Progression(ProgressionStatus::Fail, LevelName(levelIndex));
    // App analytics applies its own gate.
    if (auto* firebase = Vessly::FirebaseController::Instance()) firebase->OnLevelFailEvent(levelIndex);
}

void SDKManager::GDPRConsentManager_OnGDPRConsentVerified(ConsentInfo consentInfo) {
    InitializeStartupSDKs(consentInfo);
}

// Can be called again with the same consent: Start does nothing while started, Stop nothing while
// stopped. After a Stop, a later Start runs the whole sequence again.
void SDKManager::InitializeStartupSDKs(ConsentInfo consentInfo) {
    switch (Decide(consentInfo)) {
    case Decision::Nothing:
        return;
    case Decision::Start:
        if (sdkInitialized) return;
        engine::Log::Write("Initial Plagin is called in SDK manager ");
        if (Vessly::ADManager* ads = Vessly::ADManager::Instance()) ads->InitializeAppLovin();
        InitializeGA();
        InitializeFacebook();
        sdkInitialized = true;
        return;
    case Decision::Stop:
        if (!sdkInitialized) return;
        if (services::Services* services = SdkServices::Get()) services->Analytics().EndSession();
        sdkInitialized = false;
        return;
    }
}

void SDKManager::InitializeGA() {
    services::Services* services = SdkServices::Get();
    if (!services) return;
    services::AnalyticsService& analytics = services->Analytics();
    if (engine::Application::isDevelopmentBuild()) analytics.SetVerbose(true);
    analytics.Initialize();
    analytics.ForwardImpressionsOf(services->Ads());
    IsGAInitialized = true;
    // The report is sent only if analytics is running when the delay ends; otherwise the reporter
    // leaves it for a later launch.
    Invoke("ReportSDKInfo", 3, [this] { ReportSDKInfo(); });
}

void SDKManager::ReportSDKInfo() {
    SdkReporter::ReportSdksToGA();
}

void SDKManager::InitializeFacebook() {
    services::Services* services = SdkServices::Get();
    if (!services) return;
    services::SocialPlatform& social = services->Social();
    // A platform that is already up gets its activation recorded here, as only the other path sets
    // up the callback that would do it.
    if (social.IsInitialized()) {
        social.RecordActivation();
        return;
    }
    social.Initialize(social_, [] {
        // Looked up again instead of captured: the world's services may have been replaced or
        // dropped before the callback runs, which would leave an old pointer dangling.
        services::Services* now = SdkServices::Get();
        if (now && now->Social().IsInitialized()) now->Social().RecordActivation();
    });
}

} // namespace Corvane
