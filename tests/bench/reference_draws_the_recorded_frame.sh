#!/usr/bin/env bash
# The game records a fight's frame and the reference program draws it back: the same triangles, and the
# same samples passing the depth test, or the bench's frame ratios weigh the game against another picture.
#
#   reference_draws_the_recorded_frame.sh FROZEN_FRAME EMPTY_WINDOW SOURCE_DIR
set -euo pipefail
frozen=$1
reference=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nwait 0.25\n' >"$work/fight.script"
screen=(xvfb-run -a -s "-screen 0 720x1280x24")
# Judged by what they print: under LeakSanitizer the GL driver's own leaks at exit fail the programs.
recorded=$(timeout 60 "${screen[@]}" "$frozen" --capture "$work/fight.frame" "$source/docs/examples/first.csv" \
    "$work/fight.script" 1 2>&1 | grep '^game:' || true)
drawn=$(timeout 60 "${screen[@]}" "$reference" --frame "$work/fight.frame" --check --frames 0 2>&1 |
    grep '^reference:' || true)
figure() { sed -n "s/.* $1=\([0-9]*\).*/\1/p" <<<"$2"; }
triangles=$(figure triangles "$recorded")
samples=$(figure samples "$recorded")
echo "$recorded"
echo "$drawn"
read -r drawnTriangles toldTriangles drawnSamples toldSamples < <(sed -n \
    's/.*triangles=\([0-9]*\) recorded=\([0-9]*\) samples=\([0-9]*\) recorded=\([0-9]*\).*/\1 \2 \3 \4/p' <<<"$drawn")
status=0
if [[ -z $triangles || $triangles -lt 1000 ]]; then
    echo "FAIL: the fight's frame recorded ${triangles:-no} triangles" >&2
    status=1
fi
if [[ ${drawnTriangles:-} != "$triangles" || ${toldTriangles:-} != "$triangles" ]]; then
    echo "FAIL: the reference drew ${drawnTriangles:-no} triangles of ${toldTriangles:-none} read, the game $triangles" >&2
    status=1
fi
if [[ -z $samples || $samples -lt 100000 || ${drawnSamples:-} != "$samples" || ${toldSamples:-} != "$samples" ]]; then
    echo "FAIL: the reference passed ${drawnSamples:-no} samples, the game ${samples:-none}" >&2
    status=1
fi
exit $status
