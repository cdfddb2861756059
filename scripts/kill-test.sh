#!/usr/bin/env bash
# Kills the self-playing game N times at random moments and checks that the store always parses and the
# record never goes back; then kills a purchase, a plain payout and a claimed payout after each of their
# saves in turn and checks that coins, looks owned and the level stay together (scripts/kill_test.py).
#   kill-test.sh N [LANES]   LANES data folders played side by side (default 1); N 0: the money lanes only
# Uses $FLOORFALL_BIN, else build/normal/floorfall (built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: kill-test.sh N [LANES]" >&2
    exit 2
fi
bin=${FLOORFALL_BIN:-build/normal/floorfall}
if [[ -z ${FLOORFALL_BIN:-} && ! -x $bin ]]; then
    cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/normal --target floorfall >/dev/null
fi
exec python3 scripts/kill_test.py "$bin" "$1" "${2:-1}"
