#!/usr/bin/env bash
# Builds and runs the tests twice: an optimised build, and a debug build under ASan and UBSan.
#   test.sh [-jN] [NAME]   N build and test jobs (default: the number of cores); NAME a ctest regular
#                          expression, e.g. 'CommandLine\.' or '^Script\.ParsesEveryCommand$'
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
filter=()
for arg in "$@"; do
    if [[ $arg =~ ^-j([0-9]+)$ ]]; then
        jobs=${BASH_REMATCH[1]}
    elif [[ ${#filter[@]} -eq 0 ]]; then
        filter=(-R "$arg")
    else
        echo "usage: test.sh [-jN] [NAME]" >&2
        exit 2
    fi
done

./scripts/setup.sh test

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
# The drawing tests must run here, not skip: Mesa's software GL draws without a display.
export FLOORFALL_REQUIRE_GL=1

# Configures (once: the build re-runs it when needed), builds and tests one build folder; returns non-zero
# on any failure. A folder configured by play.sh, before GoogleTest was installed, is configured again.
run_build() {
    local dir=$1
    shift
    echo "== $dir" >&2
    { has_tests "$dir" || cmake -S . -B "$dir" -G Ninja "$@"; } &&
        { has_tests "$dir" || { echo "test: $dir configured without floorfall_tests" >&2; return 1; }; } &&
        cmake --build "$dir" -j "$jobs" &&
        ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$jobs" "${filter[@]}" \
            "${CTEST_EXTRA[@]}"
}

has_tests() {
    [[ -f "$1/build.ninja" ]] && grep -q floorfall_tests "$1/build.ninja"
}

failed=()
CTEST_EXTRA=()
run_build build/normal -DCMAKE_BUILD_TYPE=RelWithDebInfo || failed+=(build/normal)
# Playing every shipped level checks the level data, not memory, and the package is the optimised
# build's: only that build does them. A failed test gets one more try here: LeakSanitizer's own tracer
# crashed as a window's process ended ("Tracer caught signal 11"), after the test itself had passed, when
# two window tests shared one virtual display (they now take it one at a time). The optimised build gets
# no second try.
CTEST_EXTRA=(-E '^(ShippedLevels|Install)\.' --repeat until-pass:2)
run_build build/asan -DCMAKE_BUILD_TYPE=Debug -DFLOORFALL_SANITIZE=ON || failed+=(build/asan)

# The browser build (scripts/build-web.sh): its number conversions against the desktop's, and the game
# played by touch in headless Chromium. A run of chosen tests
# leaves it out unless the name matches Browser.PlaysTheFirstLevelByTouch.
if [[ ${#filter[@]} -eq 0 || Browser.PlaysTheFirstLevelByTouch =~ ${filter[1]} ]]; then
    echo "== build/web" >&2
    { ./scripts/build-web.sh -j"$jobs" &&
        tests/web/charconv_matches_desktop.sh "$PWD" build/web-obj/charconv &&
        NODE_PATH=$PWD/build/node/node_modules node tests/web/play_in_browser.js build/web "$PWD"; } ||
        failed+=(build/web)
fi

# The proof against bad input and crashes, briefly: each fuzz target a few seconds (clang 14 is installed
# for it by scripts/setup-fuzz.sh), and the kill test: every save of one visit killed, then a short random
# lane with its money lanes (together under half a minute). A run of chosen tests leaves it out.
if [[ ${#filter[@]} -eq 0 && -z ${FLOORFALL_SKIP_PROOF:-} ]]; then
    echo "== fuzz and kill test" >&2
    FUZZ_BUILD_JOBS=$jobs ./scripts/fuzz.sh all "${FLOORFALL_FUZZ_SECONDS:-4}" || failed+=(fuzz)
    { FLOORFALL_BIN=build/normal/floorfall ./scripts/kill-test.sh --every-write &&
        FLOORFALL_BIN=build/normal/floorfall ./scripts/kill-test.sh 100 2; } || failed+=(kill-test)
fi

if [[ ${#failed[@]} -ne 0 ]]; then
    echo "test: failed in ${failed[*]}" >&2
    exit 1
fi
echo "test: all passed" >&2
