#!/usr/bin/env bash
# Kills the self-playing game N times at random moments and checks that the store always parses, the
# record never goes back and the coins are an undisturbed run's; then kills a purchase, a plain payout and a
# claimed payout after each of their saves in turn and checks that coins, looks owned and the level stay
# together. --every-write kills one scripted visit in and after each of its saves and holds each survivor
# to the states the undisturbed visit saved (scripts/kill_test.py).
#   kill-test.sh N [LANES]   LANES data folders played side by side (default 1); N 0: the money lanes only
#   kill-test.sh --every-write
# Uses $FLOORFALL_BIN, else build/normal/floorfall (built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 1 || ! $1 =~ ^([0-9]+|--every-write)$ ]]; then
    echo "usage: kill-test.sh N [LANES] | kill-test.sh --every-write" >&2
    exit 2
fi
bin=${FLOORFALL_BIN:-build/normal/floorfall}
if [[ -z ${FLOORFALL_BIN:-} && ! -x $bin ]]; then
    cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/normal --target floorfall >/dev/null
fi
[[ $1 == --every-write ]] && exec python3 scripts/kill_test.py "$bin" --every-write
exec python3 scripts/kill_test.py "$bin" "$1" "${2:-1}"
