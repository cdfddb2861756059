#!/usr/bin/env bash
# Builds the game and runs it; every argument goes to floorfall (see README.md), except a first -jN, the
# number of build jobs (default: the number of cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
if [[ ${1:-} =~ ^-j([0-9]+)$ ]]; then
    jobs=${BASH_REMATCH[1]}
    shift
fi

"$root/scripts/setup.sh" play
# Build output goes to stderr so that `play.sh prefs list` prints only the game's own output. Configuring
# on every run would rewrite generated files and relink the game; the build re-runs it when needed.
if [[ ! -f "$root/build/normal/build.ninja" ]]; then
    cmake -S "$root" -B "$root/build/normal" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$root/build/normal" --target floorfall -j "$jobs" >&2
exec "$root/build/normal/floorfall" "$@"
