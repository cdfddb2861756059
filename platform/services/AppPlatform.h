// The app platform: a dependency check, remote configuration (defaults, fetch with a cache expiration,
// the last fetch status, activation, values) and app analytics (events and user properties, recorded in
// the event log under the service name "app_analytics"). Every answer comes in a later frame.
//
// A fetch reads a JSON object of remote values: from `remote.url` when set (a file or an http/https
// address, off the main thread, with a timeout), else from the file `remote.values`, else none is served.
// What `remote.url` gave is kept in the cache file with the time it was fetched: a fetch within the cache
// expiration is answered from it, and when a fetch fails its values stay active.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/DeliveryQueue.h"
#include "platform/services/EventLog.h"
#include "platform/services/Owner.h"
#include "platform/services/RemoteDownload.h"
#include "platform/services/ServiceSettings.h"

namespace services {

enum class DependencyStatus { Available, UnavailableOther };
enum class FetchStatus { Success, Failure, Pending };

class AppPlatform {
  public:
    static constexpr const char* kService = "app_analytics";
    // A remote server slower than this counts as a failed fetch.
    static constexpr double kFetchTimeoutSeconds = 5;

    // `cacheFile` empty: what a fetch gave lives in memory only.
    AppPlatform(const ServiceSettings& settings, EventLog& log, DeliveryQueue& deliveries,
                std::string cacheFile = "");
    AppPlatform(const AppPlatform&) = delete;
    AppPlatform& operator=(const AppPlatform&) = delete;
    // Waits for a download still running, at most its timeout.
    ~AppPlatform();

    // Answered next frame with `remote.dependencies`.
    void CheckAndFixDependencies(const Owner& owner, std::function<void(DependencyStatus)> done);

    void SetUserProperty(const std::string& name, const std::string& value);
    void LogEvent(const std::string& name, nlohmann::ordered_json params);

    // An object of keys to local defaults, merged over the earlier ones.
    void SetDefaults(const nlohmann::ordered_json& defaults);
    // `done` runs when the fetch has ended, no sooner than `remote.fetch_seconds`; LastFetchStatus then
    // tells how.
    void Fetch(double cacheExpirationSeconds, const Owner& owner, std::function<void()> done);
    FetchStatus LastFetchStatus() const { return lastStatus_; }
    // Makes the last fetched values the active ones; `done` runs next frame.
    void Activate(const Owner& owner, std::function<void()> done);
    // The active remote value of `key`, else its default; null when neither has one.
    nlohmann::ordered_json Value(const std::string& key) const;

    // Seconds since 1970; the system clock unless a test sets its own.
    void SetWallClock(std::function<double()> wallClock) { wallClock_ = std::move(wallClock); }

  private:
    void Finish(OwnerToken caller, const std::function<void()>& done, FetchStatus status,
                nlohmann::ordered_json values);
    void AwaitDownload(double due, OwnerToken caller, std::function<void()> done);
    void FetchFromUrl(double expiration, double due, OwnerToken caller, std::function<void()> done);
    // The remote values of a document's text; false with one log line when it is not an object.
    bool ReadValues(const std::string& source, const std::string& text, nlohmann::ordered_json* values) const;
    void LoadCache();
    void SaveCache(const nlohmann::ordered_json& values) const;
    double WallNow() const;

    const ServiceSettings& settings_;
    EventLog& log_;
    DeliveryQueue& deliveries_;
    std::string cacheFile_;
    nlohmann::ordered_json defaults_ = nlohmann::ordered_json::object();
    nlohmann::ordered_json fetched_;
    nlohmann::ordered_json active_ = nlohmann::ordered_json::object();
    // What remote.url last gave, and when.
    nlohmann::ordered_json cached_;
    double cachedAt_ = 0;
    std::string cachedFrom_;
    FetchStatus lastStatus_ = FetchStatus::Pending;
    RemoteDownload download_;
    std::function<double()> wallClock_;
    Owner life_;
};

} // namespace services
