#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Quick when they are all there already.
#   setup.sh [PACKAGE...]   those packages instead (scripts/setup-fuzz.sh asks for clang this way)
set -euo pipefail

packages=(
    cmake ninja-build g++ clang-format
    libgtest-dev googletest libbenchmark-dev
    libsigc++-3.0-dev libtweeny-dev
    nlohmann-json3-dev libglm-dev libstb-dev libcurl4-openssl-dev
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
    fonts-wqy-microhei
    xvfb xauth xdotool
)
[[ $# -eq 0 ]] || packages=("$@")

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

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
