#!/usr/bin/env bash
# Installs what the fuzz targets need beyond the game's build: Debian's clang 14 and its libFuzzer runtime.
# Quick when they are there already; the game's own build never needs them.
exec "$(dirname "$0")/setup.sh" fuzz
