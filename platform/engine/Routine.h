// Timed routines as coroutines. All coroutine machinery lives in this one header.
//
//   Routine f_Start() { co_await NextFrame(); co_await Seconds(1.0f); ... }
//   StartRoutine(f_Start());
//
// A started routine runs at once up to its first wait. It is owned by the component that started it and
// stops when stopped by handle, when its owner is destroyed or when the owner's object becomes inactive.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> until;
};

class Routine {
  public:
    struct promise_type {
        WaitRequest wait;
        bool failed = false;
        std::string error; // what the exception said, for the scheduler's log line

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            failed = true;
            try {
                throw;
            } catch (const std::exception& e) {
                error = e.what();
            } catch (...) {
                error = "an exception of unknown type";
            }
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes in the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame, 0, {}}};
}
// Resumes at the end of the current frame, after drawing.
inline detail::WaitAwaiter EndOfFrame() {
    return {{WaitKind::EndOfFrame, 0, {}}};
}
// Resumes in the first later frame whose engine clock reached the start plus the seconds (game time).
inline detail::WaitAwaiter Seconds(float s) {
    return {{WaitKind::Seconds, s, {}}};
}
// Same with real (unscaled) time.
inline detail::WaitAwaiter RealSeconds(float s) {
    return {{WaitKind::RealSeconds, s, {}}};
}
// Resumes in the first later frame's routine phase in which the condition holds.
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {{WaitKind::Until, 0, std::move(condition)}};
}

// Names one started routine; stays valid (and reports not running) after the routine ended.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
};

} // namespace engine
