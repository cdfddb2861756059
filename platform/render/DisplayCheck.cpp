#include "platform/render/DisplayCheck.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/SharedLibrary.h"

namespace render {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The X server is asked with Xlib alone (the library SDL's X11 driver opens the display with): a whole
// SDL video start in the child would read the input method's tables and query every extension, some
// 20 ms before the window could start doing the same.
struct Xlib {
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    Open open = nullptr;
    Close close = nullptr;

    // Loaded before the fork, so the child only calls.
    static Xlib Load() {
        static engine::SharedLibrary library{"libX11.so.6", "libX11.so"};
        Xlib xlib;
        xlib.open = reinterpret_cast<Open>(library.Find("XOpenDisplay"));
        xlib.close = reinterpret_cast<Close>(library.Find("XCloseDisplay"));
        if (!xlib.open || !xlib.close) xlib.open = nullptr;
        return xlib;
    }
};

// In the child: opens the display with the driver it is meant for, never the offscreen fallback.
[[noreturn]] void AskAndExit(const std::string& driver, const Xlib& xlib, int answer) {
    if (driver == "x11" && xlib.open) {
        void* display = xlib.open(nullptr);
        if (display) xlib.close(display);
        _exit(display ? 0 : 1);
    }
    // Only the display is asked: without a session bus, SDL's video start would launch one and wait.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!opened) {
        std::string error = SDL_GetError();
        (void)!write(answer, error.data(), error.size());
    }
    _exit(opened ? 0 : 1);
}

} // namespace

bool DisplayAnswers(std::chrono::milliseconds timeout, std::string& why) {
    std::string x11 = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        why = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    std::string driver = x11.empty() ? "wayland" : "x11";
    std::string display = x11.empty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + x11;

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        why = "cannot check the display: no pipe";
        return false;
    }
    Xlib xlib = driver == "x11" ? Xlib::Load() : Xlib{};
    // Without Xlib the child needs SDL, which the window needs anyway: loaded before the fork, neither
    // loads it twice. With Xlib the window's SDL loads while the child asks.
    if (!xlib.open) SDL_WasInit(SDL_INIT_VIDEO);
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        AskAndExit(driver, xlib, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        why = "cannot check the display: no process";
        return false;
    }
    SDL_WasInit(SDL_INIT_VIDEO);

    // The answer is the child's error text, then the end of the pipe when it exits.
    std::string answer;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    while (!ended) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd readable{pipeEnds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0) break;
        char buffer[256];
        ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            answer.append(buffer, size_t(got));
        else
            ended = true;
    }
    close(pipeEnds[0]);
    if (!ended) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    if (!ended) {
        std::ostringstream seconds;
        seconds << timeout.count() / 1000.0;
        why = "the display (" + display + ") did not answer within " + seconds.str() + " s";
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "cannot open the display (" + display + ")" + (answer.empty() ? "" : ": " + answer);
        return false;
    }
    return true;
}

} // namespace render
