#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and the browser test's npm package into
# build/node. Quick when they are all there already.
#   setup.sh [PACKAGE...]   those Debian packages instead (scripts/setup-fuzz.sh asks for clang this way)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    cmake ninja-build g++ clang-format
    libgtest-dev googletest libbenchmark-dev
    libsigc++-3.0-dev libtweeny-dev
    nlohmann-json3-dev libglm-dev libstb-dev libcurl4-openssl-dev
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
    fonts-wqy-microhei
    xvfb xauth xdotool
    emscripten chromium nodejs
)
# npm comes with some builds of nodejs; Debian's own nodejs needs Debian's npm beside it.
command -v npm >/dev/null || packages+=(npm)
asked=$#
[[ $# -eq 0 ]] || packages=("$@")

# The browser automation library, kept in the build folder with its download cache.
install_node_packages() {
    [[ $asked -eq 0 ]] || return 0
    local version=1.66.1
    local installed=$root/build/node/node_modules/playwright-core/package.json
    grep -q "\"version\": \"$version\"" "$installed" 2>/dev/null && return 0
    echo "setup: installing playwright-core $version into build/node" >&2
    mkdir -p "$root/build/node"
    npm install --no-save --no-package-lock --no-audit --no-fund --prefix "$root/build/node" \
        --cache "$root/build/node/npm-cache" "playwright-core@$version" >&2
}

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
if [[ ${#missing[@]} -eq 0 ]]; then
    install_node_packages
    exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "setup: need root to install: ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi

echo "setup: installing ${missing[*]}" >&2
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
install_node_packages
