#!/usr/bin/env bash
# Plays docs/examples/first.csv in the real window with real mouse events: PLAY, the drag onto tower 1's
# drop slot, the plain reward, then Esc. Screen points once the camera has arrived: the hero at (98, 668),
# its drop slot at (470, 698).
#   first_level_in_window.sh FLOORFALL_BINARY SOURCE_DIR [PLAY FLAGS...]
set -euo pipefail
floorfall=$1
source=$2
shift 2
exec "$source/tests/render/window_e2e.sh" --timeout 60 \
    sleep 3 click 360 1080 sleep 1 drag 98 668 470 698 sleep 5 click 360 1125 sleep 1.5 \
    -- "$floorfall" play --level "$source/docs/examples/first.csv" "$@"
