#!/usr/bin/env bash
# Plays the first example level in the real window with real mouse events and checks the saved record:
# press PLAY, drag the hero onto the drop slot of tower 1, wait for the fight, take the
# plain reward, then Esc: the level is saved as won, with its 50 coins.
#   play_first_level.sh FLOORFALL_BINARY SOURCE_DIR
set -euo pipefail
floorfall=$1
source=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# Screen points of docs/examples/first.csv once the camera has arrived: the hero at (98, 668), its drop
# slot at (470, 698).
"$source/tests/render/window_e2e.sh" --timeout 60 \
    sleep 3 click 360 1080 sleep 1 drag 98 668 470 698 sleep 5 click 360 1125 sleep 1.5 \
    -- "$floorfall" play --data-dir "$data" --level "$source/docs/examples/first.csv"

record=$("$floorfall" prefs get data --data-dir "$data")
echo "saved record: $record"
[[ $record == *'"level":1,"levelLoop":1,"coin":50,'* ]] || { echo "the level was not won and paid" >&2; exit 1; }
