// Asking whether a window can open: a display that is not named, not there, or never answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/render/DisplayCheck.h"
#include "tests/support/ScopedEnv.h"

namespace {

using namespace std::chrono_literals;

// An X display number on this machine whose TCP port takes connections but never says a word.
class SilentDisplay {
  public:
    // X display n listens on TCP port 6000 + n, so this tries ports 6050 to 6099 and keeps the
    // first that is free. If none is, the name stays empty, which the test must check before using
    // it.
    SilentDisplay() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        for (int number = 50; socket_ >= 0 && number < 100; ++number) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(uint16_t(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // Nobody calls accept: the system completes connections to a listening socket by
            // itself, so a client gets through and then waits for a reply that does not come.
            if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(socket_, 4) == 0) {
                name_ = "127.0.0.1:" + std::to_string(number);
                return;
            }
        }
    }
    ~SilentDisplay() {
        if (socket_ >= 0) ::close(socket_);
    }
    const std::string& name() const { return name_; }

  private:
    int socket_ = -1;
    std::string name_;
};

TEST(DisplayCheck, RefusesADisplayThatIsMissingOrSilentWithinTheTimeout) {
    // This holds for the whole test, so that a Wayland session on the machine running it cannot
    // change the outcome.
    testsupport::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    std::string why;
    {
        testsupport::ScopedEnv none("DISPLAY", nullptr);
        EXPECT_FALSE(render::DisplayAnswers(2s, why));
        EXPECT_EQ(why, "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    }
    {
        testsupport::ScopedEnv absent("DISPLAY", ":7913");
        EXPECT_FALSE(render::DisplayAnswers(2s, why));
        // Finding the text at position 0 tests only how the message begins; the rest is left open.
        EXPECT_EQ(why.rfind("cannot open the display (DISPLAY=:7913)", 0), 0u) << why;
    }
    SilentDisplay silent;
    ASSERT_FALSE(silent.name().empty()) << "no free port for a silent display";
    testsupport::ScopedEnv quiet("DISPLAY", silent.name().c_str());
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(render::DisplayAnswers(300ms, why));
    // The bound is well above the 300 ms asked for, which leaves room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << "the check waited past its timeout";
    EXPECT_EQ(why, "the display (DISPLAY=" + silent.name() + ") did not answer within 0.3 s");
}

} // namespace
