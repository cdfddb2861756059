#!/usr/bin/env bash
# A start screen left alone stops being drawn: its idle motions come to rest a few seconds in, and a frame
# that would look as the last one is neither drawn nor shown. Nine seconds at 60 frames a second are 540
# frames; drawn only until the rest (about four seconds), far fewer.
#   idle_window.sh FLOORFALL_BINARY SOURCE_DIR
set -euo pipefail
floorfall=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! FLOORFALL_FRAME_STATS=1 SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a -s "-noreset -screen 0 720x1280x24" \
    "$floorfall" play --data-dir "$work/data" --max-seconds 9 >/dev/null 2>"$work/stderr"; then
    echo "the idle window's run failed:" >&2
    grep -v '^ALSA' "$work/stderr" | tail -n 20 >&2
    exit 1
fi
frames=$(sed -n 's/.*frame-stats: frames=\([0-9]*\).*/\1/p' "$work/stderr")
[[ -n "$frames" ]] || { echo "no frame statistics:" >&2; cat "$work/stderr" >&2; exit 1; }
echo "an idle start screen drew $frames frames in 9 s"
(( frames > 10 && frames <= 330 )) || { echo "expected 11 to 330 frames drawn" >&2; exit 1; }
