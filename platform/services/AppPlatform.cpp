/*
 * Stands in for an app platform: a dependency check, event records and remote configuration.
 * Remote values move in stages: a successful fetch fills fetched_, Activate moves that to active_,
 * and Value looks in active_ before defaults_. For a URL source, cached_, cachedAt_ and
 * cachedFrom_ mirror the cache file, which lets values survive a restart. Callbacks are posted to
 * the delivery queue; fetches that use this object are posted under life_, and Finish tests the
 * caller's token separately.
 */
#include "platform/services/AppPlatform.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/engine/Json.h"
#include "platform/engine/Log.h"
#include "platform/engine/Untrusted.h"
#include "platform/services/RemoteDocument.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Far more remote values than the game has names for; an answer of more is refused before it costs time.
constexpr size_t kMaxRemoteValues = 1024;

// On false *object may still hold parsed JSON of another kind, so callers use it only after true.
bool ParseObject(const std::string& text, Json* object, std::string* whatIsWrong) {
    if (!engine::Json::Parse(text, object, whatIsWrong, kMaxRemoteValues)) {
        *whatIsWrong = "not JSON: " + *whatIsWrong;
        return false;
    }
    if (object->is_object()) return true;
    *whatIsWrong = "expected a JSON object, found " + engine::Json::TypeName(*object);
    return false;
}

} // namespace

AppPlatform::AppPlatform(const ServiceSettings& settings, EventLog& log, DeliveryQueue& deliveries,
                         std::string cacheFile)
    : settings_(settings), log_(log), deliveries_(deliveries), cacheFile_(std::move(cacheFile)) {
    LoadCache();
    // The last good values are active from the start, as the platform keeps them on the device.
    if (cached_.is_object()) active_ = cached_;
}

AppPlatform::~AppPlatform() = default;

void AppPlatform::CheckAndFixDependencies(const Owner& owner, std::function<void(DependencyStatus)> done) {
    // Any setting other than "available" counts as unavailable.
    DependencyStatus status = settings_.remoteDependencies == "available"
                                  ? DependencyStatus::Available
                                  : DependencyStatus::UnavailableOther;
    deliveries_.PostIn(0, owner.Token(), [done = std::move(done), status] { done(status); });
}

void AppPlatform::SetUserProperty(const std::string& name, const std::string& value) {
    log_.Record(kService, "user_property", {{"name", name}, {"value", value}});
}

void AppPlatform::LogEvent(const std::string& name, Json params) {
    log_.Record(kService, name, std::move(params));
}

// Merges by key: a later call replaces the defaults it names and keeps the others.
void AppPlatform::SetDefaults(const Json& defaults) {
    for (auto& [key, value] : defaults.items())
        defaults_[key] = value;
}

void AppPlatform::Fetch(double cacheExpirationSeconds, const Owner& owner, std::function<void()> done) {
    // The delivery runs later, so it carries the token, not a reference to an owner that may be
    // gone by then.
    OwnerToken caller = owner.Token();
    // The earliest moment for an answer, whichever path below supplies it: at time 10 with
    // remoteFetchSeconds 2, that is 12.
    double due = deliveries_.Now() + settings_.remoteFetchSeconds;
    if (settings_.remoteFetch != "success") {
        // Any word besides "success" and "failure" gives Pending, and `done` is called for it too.
        FetchStatus status = settings_.remoteFetch == "failure" ? FetchStatus::Failure : FetchStatus::Pending;
        deliveries_.Post(due, life_.Token(), [=, this] { Finish(caller, done, status, nullptr); });
        return;
    }
    if (!settings_.remoteUrl.empty())
        return FetchFromUrl(cacheExpirationSeconds, due, caller, std::move(done));
    // This path neither consults nor writes the cache, so the expiration plays no part. The
    // document is fetched inside the delivery, which lasts until the answer or the timeout. With
    // no source configured the fetch succeeds with an empty object, and once activated Value falls
    // through to the defaults.
    deliveries_.Post(due, life_.Token(), [=, this] {
        Json values = Json::object();
        const std::string& source = settings_.remoteValues;
        std::string text, error;
        if (!source.empty() && !FetchRemoteDocument(source, kFetchTimeoutSeconds, &text, &error)) {
            engine::Log::Write("remote configuration: " + engine::Printable(error, SIZE_MAX));
            return Finish(caller, done, FetchStatus::Failure, nullptr);
        }
        if (!source.empty() && !ReadValues(source, text, &values))
            return Finish(caller, done, FetchStatus::Failure, nullptr);
        Finish(caller, done, FetchStatus::Success, std::move(values));
    });
}

void AppPlatform::FetchFromUrl(double expiration, double due, OwnerToken caller, std::function<void()> done) {
    const std::string url = settings_.remoteUrl;
    double age = WallNow() - cachedAt_;
    // The cache answers only for the same URL and while younger than the expiration. With 3600
    // seconds, values from 1000 serve at 4000 (age 3000) but not at 4600 (age 3600). A negative
    // age means the clock was set back and counts as stale; an expiration of 0 always downloads.
    if (cachedFrom_ == url && cached_.is_object() && age >= 0 && age < expiration) {
        deliveries_.Post(due, life_.Token(),
                         [=, this] { Finish(caller, done, FetchStatus::Success, cached_); });
        return;
    }
    // A second fetch does not join the running one: it gets Failure at its own due time while the
    // first carries on.
    if (download_.Running()) {
        engine::Log::Write("remote configuration: a fetch is already running; this one fails");
        deliveries_.Post(due, life_.Token(),
                         [=, this] { Finish(caller, done, FetchStatus::Failure, nullptr); });
        return;
    }
    // The transfer starts now, not at `due`, so the two waits overlap: a 2 second delay and a 3
    // second download take about 3 seconds, not 5.
    download_.Start(url, kFetchTimeoutSeconds);
    AwaitDownload(due, caller, std::move(done));
}

// Looks once a frame, from `due` on, whether the download has ended.
void AppPlatform::AwaitDownload(double due, OwnerToken caller, std::function<void()> done) {
    deliveries_.Post(due, life_.Token(), [=, this] {
        // Not ended yet: the same check is posted again with the same caller and callback.
        if (!download_.Ready()) return AwaitDownload(deliveries_.Now(), caller, done);
        RemoteDownload::Result result = download_.Take();
        Json values;
        if (!result.ok)
            engine::Log::Write("remote configuration: " + engine::Printable(result.error, SIZE_MAX) +
                               "; the last good values stay");
        // A failed download or unreadable text leaves cached_, fetched_ and active_ as they were.
        if (!result.ok || !ReadValues(settings_.remoteUrl, result.text, &values))
            return Finish(caller, done, FetchStatus::Failure, nullptr);
        // All three cache fields change together, and before SaveCache, which takes the source and
        // time from the members. The age counts from arrival, not from the request.
        cached_ = values;
        cachedAt_ = WallNow();
        cachedFrom_ = settings_.remoteUrl;
        SaveCache(values);
        Finish(caller, done, FetchStatus::Success, std::move(values));
    });
}

void AppPlatform::Finish(OwnerToken caller, const std::function<void()>& done, FetchStatus status,
                         Json values) {
    // The status and values are stored before `done` runs, so the callback can read the status or
    // call Activate at once. They are stored even if the caller has gone. A failure keeps an
    // earlier answer that still awaits activation.
    lastStatus_ = status;
    if (status == FetchStatus::Success) fetched_ = std::move(values);
    if (!caller.expired()) done();
}

void AppPlatform::Activate(const Owner& owner, std::function<void()> done) {
    // The new answer replaces the old one whole, so a key it lacks falls back to its default.
    // fetched_ becomes null, and another Activate without a new fetch changes nothing but still
    // calls `done`.
    if (fetched_.is_object()) active_ = std::exchange(fetched_, nullptr);
    deliveries_.PostIn(0, owner.Token(), std::move(done));
}

Json AppPlatform::Value(const std::string& key) const {
    // With active {"a": 2} and defaults {"a": 1, "b": 5}, "a" gives 2, "b" gives 5 and "c" gives
    // null. A null stored in active_ counts as found and hides the default.
    if (auto found = active_.find(key); found != active_.end()) return *found;
    if (auto found = defaults_.find(key); found != defaults_.end()) return *found;
    return nullptr;
}

// `source` only labels the log line; *values is written on success alone.
bool AppPlatform::ReadValues(const std::string& source, const std::string& text, Json* values) const {
    Json document;
    std::string whatIsWrong;
    if (!ParseObject(text, &document, &whatIsWrong)) {
        engine::Log::Write(engine::Printable(source + ": remote values: " + whatIsWrong, SIZE_MAX) +
                           "; the last good values stay");
        return false;
    }
    // Each value is judged by the one who reads it, who knows its type.
    *values = std::move(document);
    return true;
}

void AppPlatform::LoadCache() {
    if (cacheFile_.empty()) return;
    std::string text;
    std::string whatIsWrong;
    engine::FileProblem problem;
    // The values of one answer, kept with where and when they came from.
    constexpr size_t kCacheBytes = 2 * kRemoteDocumentMaxBytes;
    bool good = engine::ReadRegularFileAtMost(cacheFile_, kCacheBytes, text, whatIsWrong, &problem);
    // No file is the normal first run and is not logged; other problems are.
    if (problem == engine::FileProblem::Missing) return;
    Json cache;
    good = good && ParseObject(text, &cache, &whatIsWrong);
    // A missing member reads as null and fails its type test like a wrong one. The get calls below
    // rely on these tests, as they throw on a wrong type.
    if (good &&
        (!cache.value("values", Json()).is_object() || !cache.value("fetchedAt", Json()).is_number() ||
         !cache.value("source", Json()).is_string())) {
        good = false;
        whatIsWrong = "expected source, fetchedAt and values";
    }
    if (!good) {
        engine::Log::Write(engine::Printable(cacheFile_ + ": " + whatIsWrong, SIZE_MAX) +
                           "; remote values are fetched afresh");
        return;
    }
    // Loaded whatever its age: old values still serve at start, and FetchFromUrl decides whether
    // they are fresh enough to skip a download.
    cached_ = cache["values"];
    cachedAt_ = cache["fetchedAt"].get<double>();
    cachedFrom_ = cache["source"].get<std::string>();
}

void AppPlatform::SaveCache(const Json& values) const {
    if (cacheFile_.empty()) return;
    Json cache = {{"source", cachedFrom_}, {"fetchedAt", cachedAt_}, {"values", values}};
    // Written beside the cache and renamed over it, so a write that fails halfway leaves the
    // previous file whole.
    std::string temporary = cacheFile_ + ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows refuses for an open
        // file.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << engine::Json::Dump(cache) << '\n';
        // Output is buffered, so a full disk may only show at the flush.
        if (!file.flush()) {
            engine::Log::Problem(cacheFile_ +
                                 ": cannot be written; remote values are kept for this run only");
            return;
        }
    }
    std::error_code status;
    std::filesystem::rename(temporary, cacheFile_, status);
    if (status) engine::Log::Problem(cacheFile_ + ": cannot be written: " + status.message());
}

// Seconds since the system clock's epoch, or what wallClock_ returns if set. The cache time is
// compared across runs, which needs a clock that carries on between them.
double AppPlatform::WallNow() const {
    if (wallClock_) return wallClock_();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace services
