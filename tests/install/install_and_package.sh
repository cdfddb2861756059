#!/usr/bin/env bash
# The game installed as a user installs it: `cmake --install` into a prefix, and the Debian package. Each
# copy runs from where it was installed and reads its own data, not the source tree's.
#   install_and_package.sh BUILD_DIR
set -uo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset FLOORFALL_DATA
fail() {
    echo "install: $*" >&2
    exit 1
}

# Runs an installed floorfall: its version, a short self-playing run, a screenshot drawn with the glyphs.
check_installed() {
    local bin=$1 share=$2 out
    out=$("$bin" --version) || fail "$bin --version failed"
    [[ $out == "floorfall "* ]] || fail "$bin --version printed '$out'"
    out=$("$bin" play --autoplay --levels 2 2>&1) || fail "$bin play --autoplay failed: $out"
    grep -q 'autoplay: 2 levels, 2 won' <<<"$out" || fail "$bin did not win 2 levels: $out"
    out=$("$bin" play --headless --max-seconds 1 --screenshot "$work/shot.png" 2>&1) ||
        fail "$bin --screenshot failed: $out"
    [[ -s $work/shot.png ]] || fail "$bin wrote no screenshot"
    ! grep -q 'text is not drawn' <<<"$out" || fail "$bin found no glyphs in $share: $out"
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for file in bin/floorfall share/floorfall/glyphs share/floorfall/data/levels/control.txt \
    share/applications/floorfall.desktop share/icons/hicolor/192x192/apps/floorfall.png; do
    [[ -e $prefix/$file ]] || fail "cmake --install left out $file"
done
check_installed "$prefix/bin/floorfall" "$prefix/share/floorfall"
# Its level list gone, the installed game names its own file: it never falls back on the source tree.
rm "$prefix/share/floorfall/data/levels/control.txt"
out=$("$prefix/bin/floorfall" play --autoplay --levels 1 2>&1) && fail "played with its level list removed"
grep -q "$prefix/share/floorfall/data/levels/control.txt" <<<"$out" ||
    fail "the installed game did not name its own level list: $out"

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack -G DEB failed"
deb=$(ls "$work"/package/floorfall_*.deb 2>/dev/null | head -1)
[[ -n $deb ]] || fail "cpack wrote no .deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libsdl2-2.0-0 libstb0; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed: $depends"
done

# Installed for real where this runs as root and no floorfall package is there already; else unpacked.
if [[ $(id -u) -eq 0 ]] && ! dpkg -s floorfall >/dev/null 2>&1; then
    dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
    check_installed /usr/bin/floorfall /usr/share/floorfall
    dpkg -r floorfall >/dev/null || fail "dpkg -r failed"
    while read -r path; do
        [[ -e $path && ! -d $path ]] && fail "dpkg -r left $path behind"
    done < <(dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }')
    [[ ! -e /usr/share/floorfall ]] || fail "dpkg -r left /usr/share/floorfall behind"
    echo "install: the prefix and the Debian package ran from where they were installed; dpkg -r left nothing"
else
    dpkg-deb -x "$deb" "$work/unpacked" || fail "dpkg-deb -x failed"
    check_installed "$work/unpacked/usr/bin/floorfall" "$work/unpacked/usr/share/floorfall"
    echo "install: the prefix and the unpacked Debian package ran from where they were put"
fi
