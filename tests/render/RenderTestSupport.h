// Shared by the render tests: what to do where there is no GL to draw with.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Skips the test, unless FLOORFALL_REQUIRE_GL=1 says the machine has GL (CI does) and its absence is a fault.
#define SKIP_OR_FAIL_WITHOUT_GL(error)                                                                       \
    do {                                                                                                     \
        const char* required = std::getenv("FLOORFALL_REQUIRE_GL");                                          \
        if (required && std::string(required) == "1") FAIL() << "no GL to draw with: " << (error);           \
        GTEST_SKIP() << "no GL to draw with: " << (error);                                                   \
    } while (false)
