// A system library opened on the first use of one of its functions, not at process start: a run that
// never opens a window or a web address never maps SDL, GL or the HTTP client, nor the dozens of
// libraries they pull in (X11, Wayland, the sound servers, TLS).
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class SharedLibrary {
  public:
    // `names` in order of preference, e.g. {"libSDL2-2.0.so.0", "libSDL2.so"}.
    SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of `symbol`, or nullptr (`error()` then says why the library did not open, or is empty
    // when only the symbol is missing). Safe from any thread.
    void* Find(const char* symbol);
    // As Find, but a missing library or symbol ends the process with one line naming it: nothing the
    // caller does can go on without it.
    void* Require(const char* symbol);
    const std::string& error() const { return error_; }
    const std::string& name() const { return names_.front(); }

  private:
    void Open();

    std::vector<std::string> names_;
    std::once_flag opened_;
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace engine
