#!/usr/bin/env python3
"""Refuses an include against the layer order.

    check_layers.py ROOT

Scans the source folders under ROOT and prints one line per include a folder may not make,
`FILE:LINE: battle may not include flow/GameManager.h`, and per forward declaration of a class that
lives in a folder it may not include, `FILE:LINE: core may not declare flow's GameManager`, then
exits 1. Includes are root-relative ("battle/Slot.h"), so the libraries' link order alone cannot stop
them; the build runs this first. A relative include ("../flow/GameManager.h") is read against the
including file's folder. The order is written out in docs/architecture.md.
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
    "showcase",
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

# At the start of a line (namespaces are not indented, members are), `class Name;` declares and
# `class Name` followed by anything else defines: a base, `final`, the brace here or on the next line.
DECLARATION = re.compile(r"^(?:class|struct)\s+(\w+)\s*;")
DEFINITION = re.compile(r"^(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\b(?!\s*;)")

# Forward declarations let through although they name a class of a folder above: none today. An entry
# here, (file, class), needs its reason beside it.
KNOWN_DECLARATIONS = set()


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


def included_path(relative, name):
    """The root-relative path an include names: "../" and "./" count from the including file."""
    if name.startswith(("./", "../")):
        return os.path.normpath(os.path.join(os.path.dirname(relative), name))
    return name


def read_lines(root, relative):
    with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as text:
        return list(enumerate(text, 1))


def check_includes(relative, layer, lines):
    refusals = []
    for number, line in lines:
        match = INCLUDE.match(line)
        if not match:
            continue
        quote, name = match.groups()
        if quote == "<":
            if layer != RENDER and SYSTEM_ONLY_IN_RENDER.match(name):
                refusals.append(f"{relative}:{number}: {layer} may not include <{name}>")
            continue
        path = included_path(relative, name)
        target = folder_of(path)
        if target and not allowed(layer, target):
            refusals.append(f"{relative}:{number}: {layer} may not include {path}")
    return refusals


def check_declarations(relative, layer, lines, defined):
    """A class declared here but defined only in folders this one may not include."""
    refusals = []
    for number, line in lines:
        match = DECLARATION.match(line)
        if not match or (relative, match.group(1)) in KNOWN_DECLARATIONS:
            continue
        homes = defined.get(match.group(1), set())
        if homes and not any(allowed(layer, home) for home in homes):
            home = min(homes, key=([RENDER] + ORDER).index)
            refusals.append(f"{relative}:{number}: {layer} may not declare {home}'s {match.group(1)}")
    return refusals


def source_files(root):
    """(relative path, layer) of every source file, in a fixed order."""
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
                if folder_of(relative) == layer:
                    yield relative, layer


def check_tree(root):
    sources = [(relative, layer, read_lines(root, relative)) for relative, layer in source_files(root)]
    defined = {}
    for _, layer, lines in sources:
        for _, line in lines:
            match = DEFINITION.match(line)
            if match:
                defined.setdefault(match.group(1), set()).add(layer)
    refusals = []
    for relative, layer, lines in sources:
        refusals.extend(check_includes(relative, layer, lines))
        refusals.extend(check_declarations(relative, layer, lines, defined))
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
