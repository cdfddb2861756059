// The browser's fetch, with an abort after the timeout. The page keeps each answer under a number until
// the game takes it; one the game no longer waits for is dropped when it arrives.
#include "platform/services/RemoteDownload.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/services/RemoteDocument.h"

namespace services {
namespace {

// The page's JavaScript, laid out by hand.
// clang-format off
EM_JS(int, StartFetch, (const char* address, int timeoutMs, int maxBytes), {
    var downloads = Module.floorfallDownloads = Module.floorfallDownloads || {next : 1, done : {}};
    var id = downloads.next++;
    var url = UTF8ToString(address);
    var abort = new AbortController();
    var timer = setTimeout(
        function() { abort.abort(); }, timeoutMs);
    downloads.done[id] = null;
    function finish(ok, text) {
        clearTimeout(timer);
        if (id in downloads.done) downloads.done[id] = {ok : ok, text : text};
    }
    fetch(url, {signal : abort.signal, cache : "no-store"})
        .then(function(response) {
            if (!response.ok) throw new Error("the server answered " + response.status);
            return response.text();
        })
        .then(function(text) {
            if (lengthBytesUTF8(text) > maxBytes)
                return finish(false, url + ": larger than " + maxBytes + " bytes");
            finish(true, text);
        })
        .catch(function(e) {
            finish(false, url + ": " +
                              (abort.signal.aborted ? "no answer within " + timeoutMs + " ms"
                                                    : String(e && e.message ? e.message : e)));
        });
    return id;
});

// 1 ok, 0 failed, -1 not yet; the text (or why it failed) malloc'd in *text once done.
EM_JS(int, FetchState, (int id, char** text), {
    var answer = Module.floorfallDownloads.done[id];
    if (!answer) return -1;
    var bytes = lengthBytesUTF8(answer.text) + 1;
    var copy = _malloc(bytes);
    stringToUTF8(answer.text, copy, bytes);
    HEAP32[text >> 2] = copy;
    delete Module.floorfallDownloads.done[id];
    return answer.ok ? 1 : 0;
});

EM_JS(void, ForgetFetch, (int id), { delete Module.floorfallDownloads.done[id]; });
// clang-format on

bool IsWebAddress(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}

} // namespace

struct RemoteDownload::Job {
    int id = 0; // the page's number for a fetch; 0 when the result is here already
    bool ready = false;
    Result result;
};

RemoteDownload::RemoteDownload() = default;

RemoteDownload::~RemoteDownload() {
    if (job_ && job_->id) ForgetFetch(job_->id);
}

void RemoteDownload::Start(const std::string& source, double timeoutSeconds) {
    job_ = std::make_unique<Job>();
    if (IsWebAddress(source)) {
        job_->id = StartFetch(source.c_str(), int(timeoutSeconds * 1000), int(kRemoteDocumentMaxBytes));
        return;
    }
    job_->result.ok = FetchRemoteDocument(source, timeoutSeconds, &job_->result.text, &job_->result.error);
    job_->ready = true;
}

bool RemoteDownload::Ready() {
    if (!job_) return false;
    if (job_->ready) return true;
    char* text = nullptr;
    int state = FetchState(job_->id, &text);
    if (state < 0) return false;
    job_->id = 0;
    job_->ready = true;
    job_->result.ok = state == 1;
    (job_->result.ok ? job_->result.text : job_->result.error) = text;
    std::free(text);
    return true;
}

RemoteDownload::Result RemoteDownload::Take() {
    Result result = std::move(job_->result);
    job_.reset();
    return result;
}

} // namespace services
