/*
 * Runs one blocking FetchRemoteDocument on a thread of its own and hands the result back through a
 * future. The job lives from Start to Take; Ready polls it with a zero wait.
 */
#include "platform/services/RemoteDownload.h"

#include <chrono>
#include <future>

#include "platform/services/RemoteDocument.h"

namespace services {

struct RemoteDownload::Job {
    std::future<Result> result;
};

RemoteDownload::RemoteDownload() = default;

RemoteDownload::~RemoteDownload() {
    if (job_) job_->result.wait();
}

void RemoteDownload::Start(const std::string& source, double timeoutSeconds) {
    // Replacing a running job waits for it, since a future from std::async blocks in its
    // destructor.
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
