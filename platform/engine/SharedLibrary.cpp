/*
 * Opens a shared library on the first symbol lookup, trying the candidate names in order until one
 * loads. Find reports a missing library or symbol as null, while Require prints the reason and
 * exits the program.
 */
#include "platform/engine/SharedLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}

void SharedLibrary::Open() {
    std::string reasons;
    for (const std::string& name : names_) {
        // Local: its symbols must not stand in for anyone else's.
        handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_) return;
        const char* why = dlerror();
        reasons += (reasons.empty() ? "" : "; ") + std::string(why ? why : name + ": cannot be opened");
    }
    error_ = reasons;
}

void* SharedLibrary::Find(const char* symbol) {
    // Opening is tried once, even with several threads asking; a failure is remembered, so later
    // lookups return null without trying again.
    std::call_once(opened_, [this] { Open(); });
    if (!handle_) return nullptr;
    return dlsym(handle_, symbol);
}

void* SharedLibrary::Require(const char* symbol) {
    void* address = Find(symbol);
    if (!address) {
        std::string why = handle_ ? names_.front() + ": has no " + symbol : error_;
        std::fprintf(stderr, "floorfall: %s\n", why.c_str());
        std::exit(1);
    }
    return address;
}

} // namespace engine
