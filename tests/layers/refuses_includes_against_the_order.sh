#!/usr/bin/env bash
# The layer check refuses the fixture tree's includes against the order, each on its own line, and
# lets the allowed ones pass: a folder below, its own folder, the drawing from the executable.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
expected="core/Draw.cpp:1: core may not include platform/render/Window.h
battle/Slot.h:4: battle may not include flow/GameManager.h
ui/Panel.h:2: ui may not include <SDL.h>"

got="$(python3 "$here/../../scripts/check_layers.py" "$here/fixture" 2>&1)"
status=$?
if [[ $status -ne 1 ]]; then
    echo "expected exit 1 from the layer check, got $status" >&2
    exit 1
fi
if [[ "$got" != "$expected" ]]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$expected" "$got" >&2
    exit 1
fi
