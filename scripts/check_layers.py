#!/usr/bin/env python3
"""Refuses an include against the layer order.

    check_layers.py ROOT

Scans the source folders under ROOT and prints one line per include a folder may not make,
`FILE:LINE: battle may not include flow/GameManager.h`, then exits 1. Includes are root-relative
("battle/Slot.h"), so the libraries' link order alone cannot stop them; the build runs this first.
The order is written out in docs/architecture.md.
"""

import os
import re
import sys

# Lowest first: a folder may include itself and every folder before it.
ORDER = [
    "platform/engine",
    "platform/services",
    "core",
    "sdk",
    "battle",
    "towers",
    "ui",
    "flow",
    "shop",
    "devtools",
    "content",
    "app",
]

# The drawing sits beside the game: it sees the engine only, and only the executable sees it.
RENDER = "platform/render"
BESIDE = {RENDER: ["platform/engine"]}
SEES_RENDER = {"app"}

# Only the drawing may include the window and GL headers.
SYSTEM_ONLY_IN_RENDER = re.compile(r"^(SDL|GL/|GLES|EGL/|KHR/)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The layer a root-relative path belongs to, or None."""
    for layer in [RENDER] + ORDER:
        if path == layer or path.startswith(layer + "/"):
            return layer
    return None


def allowed(source, target):
    if source == target:
        return True
    if source in BESIDE:
        return target in BESIDE[source]
    if target == RENDER:
        return source in SEES_RENDER
    if target not in ORDER:
        return True
    return ORDER.index(target) <= ORDER.index(source)


def check_file(root, relative, layer):
    refusals = []
    with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            if quote == "<":
                if layer != RENDER and SYSTEM_ONLY_IN_RENDER.match(name):
                    refusals.append(f"{relative}:{number}: {layer} may not include <{name}>")
                continue
            target = folder_of(name)
            if target and not allowed(layer, target):
                refusals.append(f"{relative}:{number}: {layer} may not include {name}")
    return refusals


def check_tree(root):
    refusals = []
    for layer in [RENDER] + ORDER:
        top = os.path.join(root, layer)
        if not os.path.isdir(top):
            continue
        for folder, _, files in sorted(os.walk(top)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp")):
                    continue
                relative = os.path.relpath(os.path.join(folder, name), root)
                # platform/render lies inside platform/ but is not platform/engine's.
                if folder_of(relative) != layer:
                    continue
                refusals.extend(check_file(root, relative, layer))
    return refusals


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    refusals = check_tree(argv[1])
    for line in refusals:
        print(line, file=sys.stderr)
    return 1 if refusals else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
