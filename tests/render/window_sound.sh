#!/usr/bin/env bash
# Sound plays in the window and nowhere else: SDL's disk audio driver writes what an audio device plays to
# a file. The window plays the music from its start and a press of PLAY over it; with --mute, and in a
# headless run, no audio device is opened at all, so no file appears.
#   window_sound.sh FLOORFALL_BINARY SOURCE_DIR
set -euo pipefail
floorfall=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=disk

window() { # OUTPUT FLAG...
    local output=$1
    shift
    SDL_DISKAUDIOFILE="$output" xvfb-run -a -s "-noreset -screen 0 720x1280x24" \
        "$floorfall" play --data-dir "$work/data" --max-seconds 2 "$@" >/dev/null 2>&1
}

# The peak of the mono float samples in FILE lies above LOW and at most HIGH.
peak_between() { # FILE LOW HIGH
    python3 - "$@" <<'PY'
import array, sys
path, low, high = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
samples = array.array("f")
samples.frombytes(open(path, "rb").read())
peak = max(abs(s) for s in samples)
print(f"{path.rsplit('/', 1)[-1]}: {len(samples)} samples, peak {peak:.3f}")
sys.exit(0 if low < peak <= high else 1)
PY
}

window "$work/window.raw"
[[ -s "$work/window.raw" ]] || { echo "the window opened no audio device" >&2; exit 1; }
# The music alone stays far under the effects.
peak_between "$work/window.raw" 0.02 0.2

SDL_DISKAUDIOFILE="$work/press.raw" "$source/tests/render/window_e2e.sh" --timeout 60 sleep 3 click 360 1080 sleep 1 \
    -- "$floorfall" play --data-dir "$work/press-data" >/dev/null 2>&1
peak_between "$work/press.raw" 0.3 1

window "$work/muted.raw" --mute
[[ ! -e "$work/muted.raw" ]] || { echo "--mute opened an audio device" >&2; exit 1; }

SDL_DISKAUDIOFILE="$work/headless.raw" "$floorfall" play --headless --max-seconds 2 >/dev/null 2>&1
[[ ! -e "$work/headless.raw" ]] || { echo "a headless run opened an audio device" >&2; exit 1; }
echo "muted and headless runs: no audio device"
