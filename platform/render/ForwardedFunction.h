// Defines a library's function ourselves, so that the library need not be linked: the first call looks
// the real one up through `lookup` (a function from a name to an address) and every call goes on to it.
// The calls come from the main thread (and the display check's child), so a relaxed load is guard enough.
#pragma once

#include <atomic>

#define FLOORFALL_FORWARD(lookup, result, name, params, args)                                                \
    extern "C" result name params {                                                                          \
        static std::atomic<void*> address{nullptr};                                                          \
        void* real = address.load(std::memory_order_relaxed);                                                \
        if (!real) address.store(real = lookup(#name), std::memory_order_relaxed);                           \
        return reinterpret_cast<decltype(&name)>(real) args;                                                 \
    }
