#!/usr/bin/env bash
# The layer check refuses the fixture tree's includes against the order (also written relative to the
# including file) and its forward declarations of classes defined in an upper folder, each on its own
# line, and lets the allowed ones pass: a folder below, its own folder, the drawing from the executable,
# a declared class that is defined below or nowhere, a member of the same name.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
expected="core/Bus.h:8: core may not declare flow's GameManager
core/Bus.h:9: core may not declare battle's Character
core/Draw.cpp:1: core may not include platform/render/Window.h
battle/Character.h:3: battle may not include flow/GameManager.h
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
