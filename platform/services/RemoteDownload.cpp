#include "platform/services/RemoteDownload.h"

#include <chrono>
#include <curl/curl.h>
#include <future>
#include <mutex>

#include "platform/services/RemoteDocument.h"

namespace services {
namespace {

size_t Collect(char* data, size_t size, size_t count, void* into) {
    auto* text = static_cast<std::string*>(into);
    size_t bytes = size * count;
    // Returning less than given makes the transfer fail, which is what a runaway body deserves.
    if (text->size() + bytes > static_cast<size_t>(kRemoteDocumentMaxBytes)) return 0;
    text->append(data, bytes);
    return bytes;
}

} // namespace

bool DownloadNow(const std::string& address, double timeoutSeconds, std::string* text, std::string* error) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* request = curl_easy_init();
    if (!request) {
        *error = address + ": the HTTP client could not start";
        return false;
    }
    std::string body;
    char reason[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(request, CURLOPT_URL, address.c_str());
    curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(request, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(request, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(request, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(request, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    // Signals cannot be used for timeouts off the main thread.
    curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(request, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(request, CURLOPT_MAXFILESIZE, kRemoteDocumentMaxBytes);
    curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(request, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(request, CURLOPT_ERRORBUFFER, reason);
    CURLcode result = curl_easy_perform(request);
    curl_easy_cleanup(request);
    if (result != CURLE_OK) {
        *error = address + ": " + (reason[0] ? reason : curl_easy_strerror(result));
        return false;
    }
    *text = std::move(body);
    return true;
}

struct RemoteDownload::Job {
    std::future<Result> result;
};

RemoteDownload::RemoteDownload() = default;

RemoteDownload::~RemoteDownload() {
    if (job_) job_->result.wait();
}

void RemoteDownload::Start(const std::string& source, double timeoutSeconds) {
    job_ = std::make_unique<Job>();
    job_->result = std::async(std::launch::async, [source, timeoutSeconds] {
        Result result;
        result.ok = FetchRemoteDocument(source, timeoutSeconds, &result.text, &result.error);
        return result;
    });
}

bool RemoteDownload::Ready() {
    return job_ && job_->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

RemoteDownload::Result RemoteDownload::Take() {
    Result result = job_->result.get();
    job_.reset();
    return result;
}

} // namespace services
