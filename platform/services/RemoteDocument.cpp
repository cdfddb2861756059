/*
 * Fetches a text document from a web address or a local file, with one size limit for both.
 * FetchRemoteDocument picks the way by the prefix of the source. Downloads go through libcurl,
 * which is opened at run time on first use, so a machine without it can still read local files.
 * Failures come back as false with a message that starts with the source or path.
 */
#include "platform/services/RemoteDocument.h"

#include <curl/curl.h>
#include <mutex>

#include "platform/engine/SharedLibrary.h"
#include "platform/engine/Untrusted.h"

namespace services {
namespace {

bool IsWebAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

// Bounded: a path that leads to an endless stream (a device, a pipe) ends with a line, not all memory.
bool ReadFile(const std::string& path, std::string* text, std::string* error) {
    std::string problem;
    if (engine::ReadFileAtMost(path, static_cast<size_t>(kRemoteDocumentMaxBytes), *text, problem))
        return true;
    *error = path + ": " + problem;
    return false;
}

// libcurl calls this for each piece of the body, with `into` set to the string given as
// CURLOPT_WRITEDATA. A body of exactly the limit is still accepted.
size_t Collect(char* data, size_t size, size_t count, void* into) {
    auto* text = static_cast<std::string*>(into);
    size_t bytes = size * count;
    // Returning less than given makes the transfer fail, which is what a runaway body deserves.
    if (text->size() + bytes > static_cast<size_t>(kRemoteDocumentMaxBytes)) return 0;
    text->append(data, bytes);
    return bytes;
}

// libcurl's few functions this file calls, opened with the first download: most runs never fetch.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    std::string error; // why the functions are missing
};

template <class F>
void Bind(engine::SharedLibrary& library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(library.Find(name));
    // Keeps the first problem only; later ones usually follow from the same missing library.
    if (!function && error.empty())
        error = library.error().empty() ? library.name() + ": has no " + name : library.error();
}

const Curl& LoadCurl() {
    // Runs once, even when several threads arrive together, and a failure is remembered as well.
    // The library is static too, because the function pointers are valid only while it stays
    // loaded.
    static const Curl curl = [] {
        static engine::SharedLibrary library{"libcurl.so.4", "libcurl-gnutls.so.4"};
        Curl c;
        Bind(library, "curl_global_init", c.global_init, c.error);
        Bind(library, "curl_easy_init", c.easy_init, c.error);
        Bind(library, "curl_easy_setopt", c.easy_setopt, c.error);
        Bind(library, "curl_easy_perform", c.easy_perform, c.error);
        Bind(library, "curl_easy_cleanup", c.easy_cleanup, c.error);
        Bind(library, "curl_easy_strerror", c.easy_strerror, c.error);
        // Calls into the library only once all the functions were found.
        if (c.error.empty()) c.global_init(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return curl;
}

bool Download(const std::string& address, double timeoutSeconds, std::string* text, std::string* error) {
    const Curl& curl = LoadCurl();
    if (!curl.error.empty()) {
        *error = address + ": the HTTP client cannot be loaded (" + curl.error + ")";
        return false;
    }
    CURL* request = curl.easy_init();
    if (!request) {
        *error = address + ": the HTTP client could not start";
        return false;
    }
    // Collected apart from *text, so a failed download leaves the caller's text as it was.
    std::string body;
    char reason[CURL_ERROR_SIZE] = "";
    curl.easy_setopt(request, CURLOPT_URL, address.c_str());
    curl.easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two protocols, so a server cannot send the request on to a
    // local file.
    curl.easy_setopt(request, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(request, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(request, CURLOPT_MAXREDIRS, 3L);
    // 2.5 seconds become 2500. Anything below one millisecond is cut to 0, which libcurl takes as
    // no limit.
    curl.easy_setopt(request, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutSeconds * 1000));
    // Signals cannot be used for timeouts off the main thread.
    curl.easy_setopt(request, CURLOPT_NOSIGNAL, 1L);
    // Makes an HTTP status of 400 or above a failure, so an error page is not taken for the
    // document.
    curl.easy_setopt(request, CURLOPT_FAILONERROR, 1L);
    // Refuses early when the server announces its size; Collect catches the bodies that come
    // without one.
    curl.easy_setopt(request, CURLOPT_MAXFILESIZE, kRemoteDocumentMaxBytes);
    curl.easy_setopt(request, CURLOPT_WRITEFUNCTION, Collect);
    curl.easy_setopt(request, CURLOPT_WRITEDATA, &body);
    curl.easy_setopt(request, CURLOPT_ERRORBUFFER, reason);
    CURLcode result = curl.easy_perform(request);
    // `reason` is a local buffer, so it can still be read after the request is gone.
    curl.easy_cleanup(request);
    if (result != CURLE_OK) {
        *error = address + ": " + (reason[0] ? reason : curl.easy_strerror(result));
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
