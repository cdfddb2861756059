#!/usr/bin/env bash
# The browser toolchain's floating-point to_chars and from_chars (web/include/charconv) against the
# desktop's: the same floats must give the same texts, or the browser's dumps and saves would differ.
#   charconv_matches_desktop.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source=$1
work=$2
mkdir -p "$work"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
g++ -std=c++20 -O2 "$source/tests/web/charconv_cases.cpp" -o "$work/charconv-desktop"
em++ -std=c++20 -O2 -isystem "$source/web/include" -sENVIRONMENT=node "$source/tests/web/charconv_cases.cpp" \
    -o "$work/charconv-browser.js"
"$work/charconv-desktop" > "$work/charconv-desktop.txt"
# node's own fetch cannot load the wasm from a path; emscripten's reader then takes over.
node --no-experimental-fetch "$work/charconv-browser.js" > "$work/charconv-browser.txt"
if ! diff -q "$work/charconv-desktop.txt" "$work/charconv-browser.txt" >/dev/null; then
    echo "charconv: the browser's conversions differ from the desktop's:" >&2
    diff "$work/charconv-desktop.txt" "$work/charconv-browser.txt" | head -20 >&2
    exit 1
fi
echo "charconv: $(wc -l < "$work/charconv-desktop.txt") conversions the same in the browser as on the desktop"
