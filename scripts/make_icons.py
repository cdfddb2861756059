#!/usr/bin/env python3
"""Draws the game's icons: the splash's picture (three orange floors and the blue hero on the sky) in the
sizes the page, the home screens and the desktop window ask for. The PNGs are committed; run this again
after changing the splash's colours or shapes in content/Splash.cpp.
    make_icons.py [OUT_DIR [DATA_DIR]]   default web/page and data (the desktop window's icon.png)
"""
import os
import struct
import sys
import zlib

SKY = (84, 158, 242)
FLOOR = (250, 153, 41)
HERO = (51, 115, 242)
# The splash's shapes on its 720 x 1280 screen: (centre x, centre y, width, height, corner radius, colour).
SHAPES = [(360, 700, 260, 50, 14, FLOOR), (360, 630, 230, 50, 14, FLOOR), (360, 560, 200, 50, 14, FLOOR),
          (360, 500, 60, 90, 30, HERO)]
TOP, BOTTOM = 455, 725  # the picture's extent, hero top to lowest floor
SAMPLES = 4  # per pixel and axis, for smooth edges

# name, side in pixels, share of the side the picture's height takes. A maskable icon keeps the picture
# inside the middle circle a launcher may cut it to.
ICONS = [("icon-192.png", 192, 0.62), ("icon-512.png", 512, 0.62), ("apple-touch-icon.png", 180, 0.62),
         ("icon-maskable-512.png", 512, 0.46)]


def inside(shape, x, y):
    cx, cy, w, h, r, _ = shape
    dx = max(abs(x - cx) - (w / 2 - r), 0)
    dy = max(abs(y - cy) - (h / 2 - r), 0)
    return dx * dx + dy * dy <= r * r


def draw(side, share):
    scale = side * share / (BOTTOM - TOP)
    # Design point to pixel: the picture's middle at the icon's middle.
    def to_design(px, py):
        return 360 + (px - side / 2) / scale, (TOP + BOTTOM) / 2 + (py - side / 2) / scale

    rows = []
    for py in range(side):
        row = bytearray([0])
        for px in range(side):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = to_design(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    colour = SKY
                    for shape in SHAPES:
                        if inside(shape, x, y):
                            colour = shape[5]
                    for c in range(3):
                        total[c] += colour[c]
            row += bytes(round(t / SAMPLES ** 2) for t in total)
        rows.append(bytes(row))
    return b"".join(rows)


def png(side, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.join(os.path.dirname(__file__), "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "web", "page")
    for name, side, share in ICONS:
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(side, draw(side, share)))
    # The desktop window's, read from the game's data folder.
    with open(os.path.join(sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "data"), "icon.png"), "wb") as f:
        f.write(png(256, draw(256, 0.62)))


if __name__ == "__main__":
    main()
