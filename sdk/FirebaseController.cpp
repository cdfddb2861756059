/*
 * Brings up remote configuration in a chain of callbacks: OnStart checks dependencies, the routine
 * stores the first version, sets defaults and starts the fetch, OnFetchComplete activates the
 * result and LoadRemoteValues applies it. Each step looks the services up again and stops quietly
 * if they are gone. The level events stand outside the chain and wait only for
 * isFirebaseInitialized.
 */
#include "sdk/FirebaseController.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "platform/engine/GameObject.h"
#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "sdk/ADManager.h"
#include "sdk/KeptInstance.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkServices.h"

namespace Vessly {
namespace {

using Json = nlohmann::ordered_json;
using services::AppPlatform;

constexpr double kCacheExpirationSeconds = 3600;

// A whole number of any size, as a remote value may be written: a JSON integer or text of digits. Beyond
// 64 bits it saturates, which the clamp below then catches.
std::optional<int64_t> WholeNumber(const Json& value) {
    // Unsigned is tested first because is_number_integer is also true for unsigned values, and one
    // above INT64_MAX would not survive the conversion to int64_t.
    if (value.is_number_unsigned()) {
        auto number = value.get<uint64_t>();
        return number > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(number);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    int64_t number = 0;
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be digits with an optional minus: "20" passes, while "20s", " 20" and
    // "+20" give none. An overlong number such as "99999999999999999999" still gets past this
    // test, since from_chars reads through all its digits before reporting the overflow handled
    // next.
    if (end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (status == std::errc::result_out_of_range) return text[0] == '-' ? INT64_MIN : INT64_MAX;
    if (status != std::errc()) return std::nullopt;
    return number;
}

} // namespace

void FirebaseController::OnCreate() {
    Corvane::BecomeKeptInstance(_instance, this);
}

void FirebaseController::OnStart() {
    services::Services* hub = Corvane::SdkServices::Get();
    // A duplicate component that did not become the kept instance must not start a second setup.
    if (!hub || _instance.get() != this) return;
    hub->App().CheckAndFixDependencies(_owner, [this](services::DependencyStatus status) {
        dependencyStatus = status;
        if (status == services::DependencyStatus::Available)
            StartRoutine(f_InitializeFirebase());
        else
            engine::Log::Write("remote configuration: the app platform's dependencies are unavailable");
    });
}

void FirebaseController::OnDestroy() {
    // The callbacks registered with _owner capture this, so they are ended along with the
    // component.
    _owner.End();
}

engine::Routine FirebaseController::f_InitializeFirebase() {
    namespace Prefs = engine::Prefs;
    services::Services* hub = Corvane::SdkServices::Get();
    if (!hub) co_return;
    // Runs before any fetch of this run can store "int_ad_delay", so that key being present here
    // means an earlier run wrote it. A fresh installation records its own app version, an older
    // one that has the delay but no version records 1.56, and later runs leave the recorded value
    // alone.
    if (!Prefs::HasKey("first_installed_version")) {
        Prefs::SetString("first_installed_version",
                         Prefs::HasKey("int_ad_delay") ? kLegacyVersion : hub->Settings().appVersion);
        Prefs::Save();
    }
    hub->App().SetUserProperty("first_installed_version",
                               Prefs::GetString("first_installed_version", kLegacyVersion));
    co_await engine::Seconds(0.5f);
    // The services may have gone during the half second's wait, so the earlier pointer is not
    // reused.
    hub = Corvane::SdkServices::Get();
    if (!hub) co_return;
    hub->App().SetDefaults(
        {{kAdDelayKey, kAdDelayDefault}, {kDimensionKey, "N/A"}, {kAppOpenDelayKey, kAppOpenDelayDefault}});
    hub->App().Fetch(kCacheExpirationSeconds, _owner, [this] { OnFetchComplete(); });
    // Set without waiting for the fetch to succeed, so level and purchase events are sent even
    // when no remote value arrives.
    isFirebaseInitialized = true;
}

void FirebaseController::OnFetchComplete() {
    services::Services* hub = Corvane::SdkServices::Get();
    if (!hub) return;
    // A failed or pending fetch applies nothing: the stored delay stays in force.
    if (hub->App().LastFetchStatus() != services::FetchStatus::Success) return;
    hub->App().Activate(_owner, [this] { LoadRemoteValues(); });
}

void FirebaseController::LoadRemoteValues() {
    services::Services* hub = Corvane::SdkServices::Get();
    if (!hub) return;
    // The two delays are judged separately: a bad one is skipped and the other still applies. The
    // remote key "int_ad_delay_android" is stored under "int_ad_delay", the name the first-version
    // check looks for.
    if (auto delay = DelayFromRemote(kAdDelayKey, hub->App().Value(kAdDelayKey))) {
        ADManager::InterstitialDelay() = *delay;
        engine::Prefs::SetInt("int_ad_delay", *delay);
    }
    if (auto delay = DelayFromRemote(kAppOpenDelayKey, hub->App().Value(kAppOpenDelayKey)))
        engine::Prefs::SetInt("app_open_ad_delay", *delay);
    engine::Prefs::Save();
}

std::optional<int> FirebaseController::DelayFromRemote(const std::string& key, const Json& value) {
    std::optional<int64_t> number = WholeNumber(value);
    if (!number) {
        engine::Log::Write("remote configuration: " + key + " = " + engine::Json::Dump(value) +
                           " is not a whole number; the last good value stays");
        return std::nullopt;
    }
    // Compared as 64 bits before narrowing: -5 becomes 0, 3000000000 becomes 2147483647, and 20
    // passes through unchanged.
    if (*number < 0 || *number > INT_MAX) {
        int clamped = *number < 0 ? 0 : INT_MAX;
        engine::Log::Write("remote configuration: " + key + " = " + std::to_string(*number) +
                           " is outside 0 to 2147483647; " + std::to_string(clamped) + " is used");
        return clamped;
    }
    return static_cast<int>(*number);
}

void FirebaseController::OnLevelStartedEvent(int levelIndex) {
    services::Services* hub = Corvane::SdkServices::Get();
    if (!isFirebaseInitialized || !hub) return;
    hub->App().LogEvent("level_start", {{"level_name", Corvane::SDKManager::LevelName(levelIndex)}});
}

void FirebaseController::OnLevelCompletedEvent(int levelIndex) {
    RecordLevelEnd(levelIndex, true);
}

void FirebaseController::OnLevelFailEvent(int levelIndex) {
    RecordLevelEnd(levelIndex, false);
}

void FirebaseController::RecordLevelEnd(int levelIndex, bool success) {
    services::Services* hub = Corvane::SdkServices::Get();
    if (!isFirebaseInitialized || !hub) return;
    hub->App().LogEvent("level_end", {{"level_name", Corvane::SDKManager::LevelName(levelIndex)},
                                      {"success", success ? "true" : "false"}});
}

} // namespace Vessly
