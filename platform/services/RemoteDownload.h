// One download of a remote document running beside the game, so a frame never waits for the network:
// started, looked at once a frame, then taken. A thread with the HTTP client on a desktop, the browser's
// fetch in a page.
#pragma once

#include <memory>
#include <string>

namespace services {

class RemoteDownload {
  public:
    struct Result {
        bool ok = false;
        std::string text;
        std::string error; // one line naming the source, when not ok
    };

    RemoteDownload();
    // Waits for a download still running (a desktop's thread), or lets the browser's end unread.
    ~RemoteDownload();
    RemoteDownload(const RemoteDownload&) = delete;
    RemoteDownload& operator=(const RemoteDownload&) = delete;

    // A source as FetchRemoteDocument takes it.
    void Start(const std::string& source, double timeoutSeconds);
    // Started and not taken yet.
    bool Running() const { return job_ != nullptr; }
    bool Ready();
    // Once Ready.
    Result Take();

  private:
    struct Job;
    std::unique_ptr<Job> job_;
};

} // namespace services
