#include "platform/services/RemoteDocument.h"

#include <curl/curl.h>
#include <fstream>
#include <mutex>
#include <sstream>

namespace services {
namespace {

bool IsWebAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

bool ReadFile(const std::string& path, std::string* text, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        *error = path + ": cannot be read";
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    if (contents.str().size() > static_cast<size_t>(kRemoteDocumentMaxBytes)) {
        *error = path + ": larger than " + std::to_string(kRemoteDocumentMaxBytes) + " bytes";
        return false;
    }
    *text = contents.str();
    return true;
}

size_t Collect(char* data, size_t size, size_t count, void* into) {
    auto* text = static_cast<std::string*>(into);
    size_t bytes = size * count;
    // Returning less than given makes the transfer fail, which is what a runaway body deserves.
    if (text->size() + bytes > static_cast<size_t>(kRemoteDocumentMaxBytes)) return 0;
    text->append(data, bytes);
    return bytes;
}

bool Download(const std::string& address, double timeoutSeconds, std::string* text, std::string* error) {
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

} // namespace

bool FetchRemoteDocument(const std::string& source, double timeoutSeconds, std::string* text,
                         std::string* error) {
    if (IsWebAddress(source)) return Download(source, timeoutSeconds, text, error);
    std::string path = source.rfind("file://", 0) == 0 ? source.substr(7) : source;
    return ReadFile(path, text, error);
}

} // namespace services
