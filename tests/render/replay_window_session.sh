#!/usr/bin/env bash
# Plays the first example level in the real window with real mouse events, then replays each attempt it
# recorded without a window: each must end in the state the window's run recorded.
#   replay_window_session.sh FLOORFALL_BINARY SOURCE_DIR
set -euo pipefail
floorfall=$1
source=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The same moves as play_first_level.sh: PLAY, the drag onto tower 1, the plain reward, then Esc.
"$source/tests/render/first_level_in_window.sh" "$floorfall" "$source" --data-dir "$data"

shopt -s nullglob
replays=("$data"/replays/attempt-*.replay)
# The won level, and the next one (the same file) that Esc ended.
[[ ${#replays[@]} -eq 2 ]] || { echo "expected 2 recorded attempts, found ${#replays[@]}" >&2; exit 1; }
grep -q '^outcome "won"$' "${replays[0]}" || { echo "the first attempt is not recorded as won" >&2; exit 1; }
for replay in "${replays[@]}"; do
    timeout 60 "$floorfall" replay "$replay"
done
