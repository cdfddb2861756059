#!/usr/bin/env bash
# Measures the game's window against the empty reference window, both in the same X server: time from
# process start to the first frame shown, median frame time, CPU time per frame of all the process's
# threads, resident memory (from /proc).
#
#   bench/measure.sh [--seconds S] [--from S] [--use-display] [--raw] [--events "EVENTS"] REFERENCE [ARG ...]
#                -- GAME [ARG ...]
#
#   REFERENCE    the floorfall_bench_empty_window binary, with --frame FILE the frame the game recorded
#   GAME ...     the game's command, e.g. build/normal/floorfall play --level docs/examples/first.csv
#                --data-dir "$(mktemp -d)" (a data folder of its own keeps the player's record untouched)
#   --seconds S  how long each program runs (default 6); memory is read just before it is stopped
#   --events     mouse events for the game once its window is up, as tests/render/window_e2e.sh takes
#                them (e.g. "sleep 2 click 360 1080 sleep 1 drag 160 668 488 690": PLAY, then the hero of
#                docs/examples/first.csv onto its drop slot), so a fight plays while measured
#   --from S     the frame figures of both start over S seconds after their first frame (the first frame's
#                time stays): the game's then tell of the moment the events brought it to
#   --use-display  use $DISPLAY instead of starting Xvfb
#   --raw        one line per program instead of the table, for `floorfall bench`: "reference" or "game",
#                then startup-ms= work-ms= interval-ms= cpu-ms= frames= rss-kb= peak-kb=
#
# Frame time is the work of a frame (events, game step, drawing, buffer swap) without the sleep of the
# 60 fps cap; the interval between frames is shown next to it. CPU per frame counts every thread of the
# process (a software rasteriser's, the sound's) from the first frame shown to the last, over the frames
# shown in between: what the frames cost a phone's battery.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

seconds=6
use_display=0
raw=0
events=""
from=0
original=("$@")
while [[ $# -gt 0 ]]; do
    case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --use-display) use_display=1; shift ;;
    --raw) raw=1; shift ;;
    --events) events=$2; shift 2 ;;
    --from) from=$2; shift 2 ;;
    *) break ;;
    esac
done
reference=()
while [[ $# -gt 0 && $1 != "--" ]]; do
    reference+=("$1")
    shift
done
if [[ ${#reference[@]} -lt 1 || $# -lt 2 ]]; then
    sed -n '2,/^set /{/^set /!p}' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
shift
game=("$@")

# -noreset: a desktop's display always has other clients (the window manager), so it never starts over
# when one program's last connection closes. Xvfb alone starts over (some 20 ms, which the next client
# waits out) each time it is left with no client: when the game's display check, a child process, hangs
# up just before the game connects, and when the reference exits just before the game starts.
if [[ $use_display -eq 0 ]]; then
    exec xvfb-run -a -s "-noreset -screen 0 720x1280x24" "$0" --use-display "${original[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one program and fills the globals below with what was measured.
measure() {
    local name=$1
    shift
    local log="$work/$name.log"
    FLOORFALL_FRAME_STATS=1 FLOORFALL_FRAME_STATS_FROM=$from bash -c 'echo $$ >"$0.pid"; date +%s%N >"$0.start"; exec "$@"' "$work/$name" "$@" \
        2>"$log" >/dev/null &
    local runner=$!
    local i
    for ((i = 0; i < 300; i++)); do
        grep -q "first-frame-unix-ns" "$log" 2>/dev/null && break
        kill -0 $runner 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q "first-frame-unix-ns" "$log"; then
        echo "measure: $name showed no frame; its output:" >&2
        cat "$log" >&2
        kill $runner 2>/dev/null || true
        exit 1
    fi
    local pid
    pid=$(cat "$work/$name.pid")
    local began=$SECONDS
    if [[ $name == game && -n "$events" ]]; then
        # shellcheck disable=SC2086
        "$here/../tests/render/window_e2e.sh" --use-display $events
    fi
    sleep $((seconds - (SECONDS - began) > 0 ? seconds - (SECONDS - began) : 0))
    rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    hwm_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    kill -TERM "$pid"
    wait $runner || true
    local start first
    start=$(cat "$work/$name.start")
    first=$(sed -n 's/.*first-frame-unix-ns=\([0-9]*\).*/\1/p' "$log" | head -n 1)
    startup_ms=$(awk -v a="$start" -v b="$first" 'BEGIN { printf "%.1f", (b - a) / 1e6 }')
    local summary
    summary=$(grep "frame-stats: frames=" "$log" | tail -n 1)
    frames=$(sed -n 's/.*frames=\([0-9]*\).*/\1/p' <<<"$summary")
    work_ms=$(sed -n 's/.*work-median-ms=\([0-9.]*\).*/\1/p' <<<"$summary")
    interval_ms=$(sed -n 's/.*interval-median-ms=\([0-9.]*\).*/\1/p' <<<"$summary")
    cpu_ms=$(sed -n 's/.*cpu-per-frame-ms=\([0-9.]*\).*/\1/p' <<<"$summary")
}

measure reference "${reference[@]}"
r=("$startup_ms" "$work_ms" "$interval_ms" "$frames" "$rss_kb" "$hwm_kb" "$cpu_ms")
measure game "${game[@]}"
g=("$startup_ms" "$work_ms" "$interval_ms" "$frames" "$rss_kb" "$hwm_kb" "$cpu_ms")

if [[ $raw -eq 1 ]]; then
    for side in reference game; do
        [[ $side == reference ]] && v=("${r[@]}") || v=("${g[@]}")
        echo "$side startup-ms=${v[0]} work-ms=${v[1]} interval-ms=${v[2]} cpu-ms=${v[6]} frames=${v[3]}" \
            "rss-kb=${v[4]} peak-kb=${v[5]}"
    done
    exit 0
fi

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
printf '%-34s %12s %12s\n' "" "reference" "game"
printf '%-34s %12s %12s\n' "start to first frame shown (ms)" "${r[0]}" "${g[0]}"
printf '%-34s %12s %12s\n' "median frame work (ms)" "${r[1]}" "${g[1]}"
printf '%-34s %12s %12s\n' "median frame interval (ms)" "${r[2]}" "${g[2]}"
printf '%-34s %12s %12s\n' "CPU per frame, all threads (ms)" "${r[6]}" "${g[6]}"
printf '%-34s %12s %12s\n' "frames" "${r[3]}" "${g[3]}"
printf '%-34s %12s %12s\n' "resident memory (MB)" "$(mb "${r[4]}")" "$(mb "${g[4]}")"
printf '%-34s %12s %12s\n' "peak resident memory (MB)" "$(mb "${r[5]}")" "$(mb "${g[5]}")"
