#!/usr/bin/env bash
# Drives a real window with real X input: runs a command under a virtual X server, waits for its window,
# sends mouse and key events given in logical screen pixels (720 x 1280, origin top left; mapped through
# the window's letterbox) and returns the command's exit status.
#
#   window_e2e.sh [OPTIONS] [EVENT ...] [-- COMMAND [ARG ...]]
#
# Events:  move X Y | down X Y | up X Y | click X Y | drag X1 Y1 X2 Y2 | key NAME | sleep SECONDS
#          resize W H (the window, in its own pixels; later points are mapped into the new size)
# Options: --use-display   use $DISPLAY instead of starting Xvfb
#          --name REGEX    the window to wait for (default ^Floorfall$)
#          --timeout S     seconds to wait for the window and for the command to end (default 30)
#          --keep-open     do not press Escape after the events; wait for the command to end by itself
# Without a command the events go to a window that is already open, and the script returns.
set -euo pipefail

use_display=0
name='^Floorfall$'
timeout=30
keep_open=0
events=()
command=()
original=("$@")
while [[ $# -gt 0 ]]; do
    case $1 in
    --use-display) use_display=1 ;;
    --name) name=$2; shift ;;
    --timeout) timeout=$2; shift ;;
    --keep-open) keep_open=1 ;;
    --) shift; command=("$@"); break ;;
    *) events+=("$1") ;;
    esac
    shift
done

if [[ $use_display -eq 0 ]]; then
    # -noreset, as a desktop's display behaves: alone, Xvfb starts over when its last client hangs up, which
    # the game's display check (a child that connects and leaves) makes it do just as xdotool connects.
    exec xvfb-run -a -s "-noreset -screen 0 720x1280x24" "$0" --use-display "${original[@]}"
fi
[[ -n "${DISPLAY:-}" ]] || { echo "window_e2e: no DISPLAY" >&2; exit 2; }

pid=
if [[ ${#command[@]} -gt 0 ]]; then
    "${command[@]}" &
    pid=$!
fi

window=$(timeout "$timeout" xdotool search --sync --onlyvisible --name "$name" | head -n 1) || true
if [[ -z "$window" ]]; then
    echo "window_e2e: no window named $name after ${timeout}s" >&2
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
    exit 2
fi

# Logical screen pixels to window pixels: the screen is fitted into the window and centred.
eval "$(xdotool getwindowgeometry --shell "$window")"
to_window() {
    awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
        s = w / 720; if (h / 1280 < s) s = h / 1280
        printf "%d %d", (w - 720 * s) / 2 + x * s, (h - 1280 * s) / 2 + y * s }'
}
pointer() { xdotool mousemove --window "$window" $(to_window "$1" "$2"); }

# A pause between steps lets every step land in a frame of its own.
step=0.05
sleep 0.5
set -- "${events[@]+"${events[@]}"}"
while [[ $# -gt 0 ]]; do
    case $1 in
    move) pointer "$2" "$3"; shift 3 ;;
    down) pointer "$2" "$3"; sleep $step; xdotool mousedown 1; shift 3 ;;
    up) pointer "$2" "$3"; sleep $step; xdotool mouseup 1; shift 3 ;;
    click) pointer "$2" "$3"; sleep $step; xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; shift 3 ;;
    drag)
        pointer "$2" "$3"; sleep $step; xdotool mousedown 1
        for i in 1 2 3 4 5 6 7 8 9 10; do
            sleep 0.03
            pointer "$(awk -v a="$2" -v b="$4" -v i=$i 'BEGIN { print a + (b - a) * i / 10 }')" \
                "$(awk -v a="$3" -v b="$5" -v i=$i 'BEGIN { print a + (b - a) * i / 10 }')"
        done
        sleep 0.1; xdotool mouseup 1; shift 5 ;;
    key) xdotool windowfocus --sync "$window" 2>/dev/null || true; xdotool key "$2"; shift 2 ;;
    resize)
        xdotool windowsize "$window" "$2" "$3"; sleep 0.3
        eval "$(xdotool getwindowgeometry --shell "$window")"; shift 3 ;;
    sleep) sleep "$2"; shift 2 ;;
    *) echo "window_e2e: unknown event '$1'" >&2; [[ -n "$pid" ]] && kill "$pid" 2>/dev/null; exit 2 ;;
    esac
    sleep $step
done

[[ -n "$pid" ]] || exit 0
if [[ $keep_open -eq 0 ]]; then
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape
fi
# Wait for the command, but not for ever.
for ((i = 0; i < timeout * 10; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "window_e2e: the command did not end within ${timeout}s" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    exit 124
fi
status=0
wait "$pid" || status=$?
exit $status
