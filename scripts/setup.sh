#!/usr/bin/env bash
# Installs what one kind of work needs, from Debian's packages (only the missing ones; root or sudo the
# first time), then checks that every command the scripts call for it is there. Quick when all is there.
#   setup.sh [play|web|test|fuzz]   play: build and play the desktop game (the default)
#                                   web: play's, and the browser build's toolchain
#                                   test: web's, the test tools, the fuzzers' clang, ffmpeg for the films
#                                         and the browser test's playwright-core in build/node
#                                   fuzz: play's, and clang 14 with its libFuzzer runtime
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
need=${1:-play}

# Each need: its Debian packages, and the commands the scripts call that those packages bring.
play_packages=(
    cmake ninja-build g++ python3
    nlohmann-json3-dev libglm-dev libstb-dev libcurl4-openssl-dev
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
    fonts-wqy-microhei
)
play_commands=(cmake ninja g++ python3 awk sed grep nproc)
web_packages=(emscripten nodejs)
web_commands=(emcmake em++ node sha256sum cut)
fuzz_packages=(clang-14 libclang-rt-14-dev)
fuzz_commands=(clang-14 clang++-14 paste)
test_packages=(
    libgtest-dev googletest libbenchmark-dev libsigc++-3.0-dev libtweeny-dev clang-format
    xvfb xauth xdotool chromium dpkg-dev file ffmpeg valgrind
)
test_commands=(ctest cpack dpkg-shlibdeps file xvfb-run Xvfb xauth xdotool chromium node npm timeout mktemp diff
               ffmpeg ffprobe valgrind)

packages=("${play_packages[@]}")
commands=("${play_commands[@]}")
case $need in
play) ;;
web)
    packages+=("${web_packages[@]}")
    commands+=("${web_commands[@]}")
    ;;
fuzz)
    packages+=("${fuzz_packages[@]}")
    commands+=("${fuzz_commands[@]}")
    ;;
test)
    packages+=("${web_packages[@]}" "${fuzz_packages[@]}" "${test_packages[@]}")
    commands+=("${web_commands[@]}" "${fuzz_commands[@]}" "${test_commands[@]}")
    ;;
*)
    echo "usage: setup.sh [play|web|test|fuzz] ('$need' is none of them)" >&2
    exit 2
    ;;
esac

missing_packages() {
    local package status
    for package in "${packages[@]}"; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] || echo "$package"
    done
}

install_packages() {
    local missing
    mapfile -t missing < <(missing_packages)
    [[ ${#missing[@]} -gt 0 ]] || return 0
    local as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: need root to install: ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "setup ($need): installing ${#missing[@]} Debian packages: ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# npm comes with some builds of nodejs; Debian's own nodejs needs Debian's npm beside it.
[[ $need != test ]] || command -v npm >/dev/null || packages+=(npm)
install_packages

absent=()
for command in "${commands[@]}"; do
    command -v "$command" >/dev/null || absent+=("$command")
done
if [[ ${#absent[@]} -ne 0 ]]; then
    echo "setup ($need): still missing after the install: ${absent[*]}" >&2
    exit 1
fi

# The browser test's automation library, kept in the build folder with its download cache. Its newest
# releases need Node.js 20; 1.61.1 is the last that runs on Debian 12's Node.js 18.
install_node_packages() {
    local node_version major version
    node_version=$(node --version)
    major=${node_version#v}
    major=${major%%.*}
    version=1.66.1
    [[ $major -ge 20 ]] || version=1.61.1
    local installed=$root/build/node/node_modules/playwright-core/package.json
    grep -q "\"version\": \"$version\"" "$installed" 2>/dev/null && return 0
    echo "setup ($need): Node.js $node_version found, installing playwright-core $version into build/node" >&2
    mkdir -p "$root/build/node"
    npm install --no-save --no-package-lock --no-audit --no-fund --prefix "$root/build/node" \
        --cache "$root/build/node/npm-cache" "playwright-core@$version" >&2
}
[[ $need != test ]] || install_node_packages
