#!/usr/bin/env bash
# Sound plays in the window and nowhere else: SDL's disk audio driver writes what an audio device plays to
# a file. The window plays the music from its start; with --mute, and in a headless run, no audio device
# is opened at all, so no file appears.
#   window_sound.sh FLOORFALL_BINARY
set -euo pipefail
floorfall=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=disk

window() { # OUTPUT FLAG...
    local output=$1
    shift
    SDL_DISKAUDIOFILE="$output" xvfb-run -a -s "-screen 0 720x1280x24" \
        "$floorfall" play --data-dir "$work/data" --max-seconds 2 "$@" >/dev/null 2>&1
}

window "$work/window.raw"
[[ -s "$work/window.raw" ]] || { echo "the window opened no audio device" >&2; exit 1; }
# Mono float samples: the music's peak sits well above silence and within range.
python3 - "$work/window.raw" <<'PY'
import array, sys
samples = array.array("f")
samples.frombytes(open(sys.argv[1], "rb").read())
peak = max(abs(s) for s in samples)
print(f"window: {len(samples)} samples, peak {peak:.3f}")
sys.exit(0 if 0.02 < peak <= 1 else 1)
PY

window "$work/muted.raw" --mute
[[ ! -e "$work/muted.raw" ]] || { echo "--mute opened an audio device" >&2; exit 1; }

SDL_DISKAUDIOFILE="$work/headless.raw" "$floorfall" play --headless --max-seconds 2 >/dev/null 2>&1
[[ ! -e "$work/headless.raw" ]] || { echo "a headless run opened an audio device" >&2; exit 1; }
echo "muted and headless runs: no audio device"
