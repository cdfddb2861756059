// A fixed run hashed against a committed value: a change that shifts behaviour in every run alike still
// shows up here. When a change means to alter play, update the value and say why in the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/TestWorld.h"

namespace {

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Standard output of the executable run with these arguments; empty when it fails to run.
std::string Output(const std::string& args) {
    std::string command = std::string("'") + std::getenv("FLOORFALL_BIN") + "' " + args + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

std::string Hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

TEST(Determinism, FixedRunsHashToTheCommittedValues) {
    if (!std::getenv("FLOORFALL_BIN")) GTEST_SKIP() << "FLOORFALL_BIN is set when run under ctest";
    testsupport::TempDir scripted{"determinism"}, bot{"determinism"};
    std::string script = std::string(FLOORFALL_SOURCE_DIR) + "/tests/app/determinism.txt";

    std::string dumps =
        Output("play --headless --seed 3 --data-dir '" + scripted.str() + "' --script '" + script + "'");
    std::string autoplay = Output("play --autoplay --levels 12 --seed 5 --data-dir '" + bot.str() + "'");
    ASSERT_FALSE(dumps.empty());
    ASSERT_FALSE(autoplay.empty());

    EXPECT_EQ(Hex(Fnv1a(dumps)), "22a51bd5b4ad8d6c") << "first dump: " << dumps.substr(0, dumps.find('\n'));
    EXPECT_EQ(Hex(Fnv1a(autoplay)), "6966784d18da29f4") << autoplay;
}
