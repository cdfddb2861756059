#include "app/EndingSignals.h"

#include <csignal>
#include <signal.h>
#include <time.h>

namespace app {
namespace {

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
volatile std::sig_atomic_t caught = 0;
// When the first came, in whole seconds of the monotonic clock.
volatile std::sig_atomic_t caughtAt = 0;

std::sig_atomic_t Now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::sig_atomic_t>(now.tv_sec);
}

extern "C" void Note(int signal) {
    if (caught == 0) {
        caught = signal;
        caughtAt = Now();
        return;
    }
    // The same signal often comes twice at once (to the process and to its group); asked again later,
    // the run is not winding down, so end now.
    if (Now() - caughtAt < 2) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

EndingSignals::EndingSignals() {
    caught = 0;
    for (int i = 0; i < 4; ++i) {
        struct sigaction now {};
        if (::sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
        struct sigaction noted {};
        noted.sa_handler = Note;
        sigemptyset(&noted.sa_mask);
        // No SA_RESTART: a read of standard input that waits returns, so a script from a pipe ends too.
        noted.sa_flags = 0;
        installed_[i] = ::sigaction(kSignals[i], &noted, nullptr) == 0;
    }
}

EndingSignals::~EndingSignals() {
    for (int i = 0; i < 4; ++i)
        if (installed_[i]) std::signal(kSignals[i], SIG_DFL);
}

int EndingSignals::Caught() {
    return caught;
}

const char* EndingSignals::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGPIPE:
        return "SIGPIPE";
    }
    return "a signal";
}

void EndingSignals::Reraise() {
    int signal = caught;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace app
