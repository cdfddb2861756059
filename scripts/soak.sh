#!/usr/bin/env bash
# Plays LEVELS levels by itself in one run and prints its resident memory as it goes.
#   soak.sh LEVELS [SAMPLES]   SAMPLES points on the curve (default 20)
# Uses $FLOORFALL_BIN, else build/normal/floorfall (built when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
    echo "usage: soak.sh LEVELS [SAMPLES]" >&2
    exit 2
fi
bin=${FLOORFALL_BIN:-build/normal/floorfall}
if [[ -z ${FLOORFALL_BIN:-} && ! -x $bin ]]; then
    cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build/normal --target floorfall >/dev/null
fi
exec python3 scripts/soak.py "$bin" "$1" "${2:-20}"
