#!/usr/bin/env bash
# Builds the game and runs it; every argument goes to floorfall (see README.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
# Build output goes to stderr so that `play.sh prefs list` prints only the game's own output.
cmake -S "$root" -B "$root/build/normal" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$root/build/normal" --target floorfall >&2
exec "$root/build/normal/floorfall" "$@"
