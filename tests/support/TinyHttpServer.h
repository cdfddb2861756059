// A one-thread HTTP server on 127.0.0.1 for tests: every request gets the same answer, or none at all
// when told to stay silent (to run a client into its timeout).
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Answers HTTP requests on a loopback port from one background thread, so a test can point a
// client at Url() and count arrivals with Requests(). The socket is listening before the thread
// starts; the thread then takes one connection at a time, reads the request, counts it, and
// replies or holds it open. The destructor joins the thread before closing the sockets it uses.
class TinyHttpServer {
  public:
    // `status` 0: accept and never answer.
    explicit TinyHttpServer(std::string body, int status = 200) : body_(std::move(body)), status_(status) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads
        // back. If a step fails, port_ stays 0 and no thread starts, hence the joinable check in
        // the destructor.
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TinyHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int client : held_)
            ::close(client);
        if (listener_ >= 0) ::close(listener_);
    }
    TinyHttpServer(const TinyHttpServer&) = delete;
    TinyHttpServer& operator=(const TinyHttpServer&) = delete;

    std::string Url(const std::string& path = "/remote.json") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Requests() const { return requests_; }

  private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms limit brings the loop back to stop_ even when no client comes.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            ReadRequest(client);
            // Counted before the reply goes out, so a client that has its answer is already in
            // Requests().
            ++requests_;
            if (status_ == 0) {
                // Kept open so the client goes on waiting; the destructor closes it.
                held_.push_back(client);
                continue;
            }
            std::string reply =
                "HTTP/1.0 " + std::to_string(status_) + " " + (status_ == 200 ? "OK" : "Error") +
                "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
                "\r\nConnection: close\r\n\r\n" + body_;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
    static void ReadRequest(int client) {
        std::string request;
        char chunk[1024];
        // The blank line that ends the headers may arrive split over several chunks, so the search
        // covers all text so far.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 1000) <= 0) return;
            ssize_t got = ::recv(client, chunk, sizeof chunk, 0);
            if (got <= 0) return;
            request.append(chunk, static_cast<size_t>(got));
        }
    }

    std::string body_;
    int status_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::vector<int> held_;
    std::thread thread_;
};

} // namespace testsupport
