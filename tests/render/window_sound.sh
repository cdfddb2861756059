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

# The peak of the mono float samples in FILE, or their steepest step from one to the next (a click shows
# there, whatever the music does meanwhile), lies above LOW and at most HIGH.
between() { # peak|step FILE LOW HIGH
    python3 - "$@" <<'PY'
import array, sys
what, path, low, high = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
samples = array.array("f")
samples.frombytes(open(path, "rb").read())
if what == "peak":
    value = max(abs(s) for s in samples)
else:
    value = max(abs(samples[i] - samples[i - 1]) for i in range(1, len(samples)))
print(f"{path.rsplit('/', 1)[-1]}: {len(samples)} samples, {what} {value:.3f}")
sys.exit(0 if low < value <= high else 1)
PY
}

window "$work/window.raw"
[[ -s "$work/window.raw" ]] || { echo "the window opened no audio device" >&2; exit 1; }
# The music alone: heard, 18 dB under the loudest effect by its loudness, its peaks well under full scale,
# and smooth.
between peak "$work/window.raw" 0.2 0.6
between step "$work/window.raw" 0 0.1

SDL_DISKAUDIOFILE="$work/press.raw" "$source/tests/render/window_e2e.sh" --timeout 60 sleep 3 click 360 1080 sleep 1 \
    -- "$floorfall" play --data-dir "$work/press-data" >/dev/null 2>&1
# The press's click over it.
between step "$work/press.raw" 0.12 1

window "$work/muted.raw" --mute
[[ ! -e "$work/muted.raw" ]] || { echo "--mute opened an audio device" >&2; exit 1; }

SDL_DISKAUDIOFILE="$work/headless.raw" "$floorfall" play --headless --max-seconds 2 >/dev/null 2>&1
[[ ! -e "$work/headless.raw" ]] || { echo "a headless run opened an audio device" >&2; exit 1; }
echo "muted and headless runs: no audio device"
