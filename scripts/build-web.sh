#!/usr/bin/env bash
# Builds the browser version into build/web/: static files any web server can serve (scripts/serve-web.sh
# serves them here). The code is built with Debian's emscripten in build/web-obj, the glyphs are baked by
# the desktop build's floorfall, and the game's data is packed into one file.
#   build-web.sh [-jN] [--dev]   N build jobs (default: the number of cores); --dev: a development
#                                build, whose page reads the settings in its address without ?dev=1
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
development=0
for arg in "$@"; do
    if [[ $arg =~ ^-j([0-9]+)$ ]]; then
        jobs=${BASH_REMATCH[1]}
    elif [[ $arg == --dev ]]; then
        development=1
    else
        echo "build-web: unknown argument $arg (build-web.sh [-jN] [--dev])" >&2
        exit 2
    fi
done

"$root/scripts/setup.sh" web
# Debian's emscripten runs its JavaScript tools with node, which finds Debian's node modules only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

objects=$root/build/web-obj
out=$root/build/web
staged=$objects/data

# The game's data as the page reads it: what play reads, without the level designs (the generator's
# input) but those of each list's last ten levels, which endless play makes its levels from, with the
# glyphs baked.
rm -rf "$staged"
mkdir -p "$objects"
cp -r "$root/data" "$staged"
rm -rf "$staged/designs" "$staged/icon.png" "$staged/floorfall.desktop"
mkdir -p "$staged/designs"
for list in "$root"/data/levels/*.txt; do
    for name in $(grep -v '^[[:space:]]*#' "$list" | tr -d '\r' | awk 'NF' | tail -n 10); do
        if [[ -f "$root/data/designs/$name.json" ]]; then cp "$root/data/designs/$name.json" "$staged/designs/"; fi
    done
done
desktop=$root/build/normal
if [[ ! -f "$desktop/build.ninja" ]]; then
    cmake -S "$root" -B "$desktop" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$desktop" --target floorfall_glyphs -j "$jobs" >&2
cp "$desktop/glyphs" "$staged/glyphs"

if [[ ! -f "$objects/build.ninja" ]]; then
    emcmake cmake -S "$root" -B "$objects" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFLOORFALL_WEB_DATA="$staged" >&2
fi
# The packed data is read when the code is linked; linking again picks up a change to it.
rm -f "$objects/floorfall.js"
cmake --build "$objects" --target floorfall -j "$jobs" >&2

rm -rf "$out"
mkdir -p "$out"
cp "$objects"/floorfall.{js,wasm,data} "$out/"
cp "$root"/web/page/* "$out/"
cp "$root/docs/screenshot.png" "$out/screenshot.png"
# The build's name changes with any of its files: the offline copy is renewed, and the page asks for the
# code and data under it, so no cache on the way hands it another build's.
build=$(cat "$out"/* | sha256sum | cut -c1-16)
sed -i "s/@BUILD@/$build/g" "$out/sw.js" "$out/start.js" "$out/index.html"
sed -i -e "s/@WASM_BYTES@/$(stat -c %s "$out/floorfall.wasm")/" -e "s/@DATA_BYTES@/$(stat -c %s "$out/floorfall.data")/" \
    -e "s/@DEVELOPMENT@/$development/" "$out/start.js"
echo "build-web: wrote $out" >&2
