#!/usr/bin/env bash
# A desktop window resized to a tall phone's shape (390 x 844) is laid out anew: the settings button, held
# to the top edge, moves up with it, to screen point (70, -49) (90 less the 139 rows the taller window shows
# above the screen). A click there opens the settings, whose shade darkens the final picture; a click where
# the button stood on the screen's own shape, (70, 90), now misses it.
#   resized_window.sh FLOORFALL_BINARY SOURCE_DIR
set -euo pipefail
floorfall=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() { # NAME X Y
    "$source/tests/render/window_e2e.sh" --timeout 60 --keep-open sleep 3 resize 390 844 sleep 1.5 click "$2" "$3" \
        -- "$floorfall" play --data-dir "$work/$1" --max-seconds 7 --screenshot "$work/$1.png" >/dev/null 2>&1
}

# The mean of the red, green and blue of every pixel of an 8-bit RGB or RGBA PNG.
brightness() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat, width, height, channels = 8, b"", 0, 0, 4
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, _, colour = struct.unpack(">IIBB", body[:10])
        channels = 4 if colour == 6 else 3
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
raw, stride = zlib.decompress(idat), width * channels
previous, total = bytearray(stride), 0
for row in range(height):
    line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
    kind, cur = line[0], bytearray(line[1:])
    for i in range(stride):
        a = cur[i - channels] if i >= channels else 0
        b = previous[i]
        c = previous[i - channels] if i >= channels else 0
        if kind == 1: cur[i] = (cur[i] + a) & 255
        elif kind == 2: cur[i] = (cur[i] + b) & 255
        elif kind == 3: cur[i] = (cur[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    total += sum(v for i, v in enumerate(cur) if i % channels < 3)
    previous = cur
print(round(total / (width * height * 3)))
PY
}

run shifted 70 -49
run old-place 70 90
opened=$(brightness "$work/shifted.png")
missed=$(brightness "$work/old-place.png")
echo "mean brightness: $opened after a click on the moved settings button, $missed after one where it stood"
(( opened + 25 < missed )) || { echo "the click on the moved settings button opened nothing" >&2; exit 1; }
