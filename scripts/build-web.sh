#!/usr/bin/env bash
# Builds the browser version into build/web/: static files any web server can serve (scripts/serve-web.sh
# serves them here). The code is built with Debian's emscripten in build/web-obj, the glyphs are baked by
# the desktop build's floorfall, and the game's data is packed into one file.
#   build-web.sh [-jN]   N build jobs (default: the number of cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
if [[ ${1:-} =~ ^-j([0-9]+)$ ]]; then
    jobs=${BASH_REMATCH[1]}
fi

"$root/scripts/setup.sh" web
# Debian's emscripten runs its JavaScript tools with node, which finds Debian's node modules only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

objects=$root/build/web-obj
out=$root/build/web
staged=$objects/data

# The game's data as the page reads it: what play reads, without the level designs (the generator's
# input), with the glyphs baked.
rm -rf "$staged"
mkdir -p "$objects"
cp -r "$root/data" "$staged"
rm -rf "$staged/designs"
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
# The offline copy is renewed when any file of the build changes.
build=$(cat "$out"/* | sha256sum | cut -c1-16)
sed -i "s/@BUILD@/$build/" "$out/sw.js"
echo "build-web: wrote $out" >&2
