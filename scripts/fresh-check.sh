#!/usr/bin/env bash
# Proves the README's two commands on a brand-new minimal Debian 12: makes a root with debootstrap, clones
# this repository's committed HEAD into it, and runs there the play command with no display, then the test
# command, as root with no input. Prints each step with its time and result; exit 0 only if all passed.
#   fresh-check.sh [--keep]   --keep: leave the root in place afterwards (it is made anew each run)
# Needs root (or sudo); installs debootstrap when it is missing. $FLOORFALL_FRESH_DIR (default ~/.cache/floorfall-fresh) holds the
# pristine root, kept to start from next time, the root of the run, its log, and the downloaded packages,
# kept so that the next run need not fetch them again (they are installed afresh every time).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
keep=0
case ${1:-} in
"") ;;
--keep) keep=1 ;;
*)
    echo "usage: fresh-check.sh [--keep]" >&2
    exit 2
    ;;
esac
if [[ $(id -u) -ne 0 ]]; then
    exec sudo FLOORFALL_FRESH_DIR="${FLOORFALL_FRESH_DIR:-$HOME/.cache/floorfall-fresh}" "$0" "$@"
fi
if ! command -v debootstrap >/dev/null; then
    echo "fresh-check: installing debootstrap" >&2
    apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
fi

base=${FLOORFALL_FRESH_DIR:-$HOME/.cache/floorfall-fresh}
pristine=$base/pristine
root=$base/root
archives=$base/archives
log=$base/fresh-check.log
mirror=${FLOORFALL_FRESH_MIRROR:-http://deb.debian.org/debian}
mkdir -p "$base" "$archives"
: >"$log"
started=$(date +%s)

step_start=0
step() {
    step_start=$(date +%s)
    printf 'fresh-check: %-44s ' "$1" >&2
}
step_done() {
    printf '%s in %d s\n' "$1" $(($(date +%s) - step_start)) >&2
}

mounted=()
# Stops what still runs inside the root (a virtual X server, a browser), then unmounts, innermost first.
cleanup() {
    local status=$?
    local proc
    for proc in /proc/[0-9]*; do
        [[ $(readlink "$proc/root" 2>/dev/null) == "$root"* ]] && kill -9 "${proc#/proc/}" 2>/dev/null || true
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" || true
    done
    mounted=()
    if [[ $keep -eq 0 && -d $root ]] && ! grep -q " $root/" /proc/mounts; then
        rm -rf "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Runs a command, its output into the log; on failure shows the log's end.
run() {
    if "$@" >>"$log" 2>&1; then
        step_done ok
    else
        local status=$?
        step_done "FAILED (exit $status)"
        echo "fresh-check: the last lines of $log:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
}

# As a new user on that machine: a login shell's environment, no display, nothing on standard input.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        ${http_proxy:+http_proxy=$http_proxy} ${https_proxy:+https_proxy=$https_proxy} \
        ${no_proxy:+no_proxy=$no_proxy} \
        /bin/bash -c "$1" </dev/null
}

make_pristine() {
    rm -rf "$pristine.new"
    debootstrap --variant=minbase bookworm "$pristine.new" "$mirror" &&
        rm -rf "$pristine" && mv "$pristine.new" "$pristine"
}

# What the machine trusts and how it reaches its package mirrors: its apt sources, the keys they name,
# apt's network settings, its certificates (a proxy it trusts is trusted inside too) and its resolver.
copy_machine_settings() {
    local file key
    rm -f "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*
    [[ ! -f /etc/apt/sources.list ]] || cp /etc/apt/sources.list "$root/etc/apt/"
    for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        cp "$file" "$root/etc/apt/sources.list.d/"
        for key in $(grep -ohE '(Signed-By:|signed-by=) *[^] ]+' "$file" | sed -E 's/^(Signed-By:|signed-by=) *//'); do
            [[ ! -f $key || -f $root$key ]] || install -D -m 644 "$key" "$root$key"
        done
    done
    for file in /etc/apt/apt.conf.d/*; do
        grep -q 'Acquire' "$file" 2>/dev/null && cp "$file" "$root/etc/apt/apt.conf.d/"
    done
    [[ ! -d /etc/apt/auth.conf.d ]] || cp -r /etc/apt/auth.conf.d "$root/etc/apt/"
    mkdir -p "$root/usr/local/share/ca-certificates" "$root/etc/ssl/certs"
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    [[ ! -f /etc/ssl/certs/ca-certificates.crt ]] || cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    # Downloaded packages stay for the next run; minbase would drop them after each install.
    rm -f "$root/etc/apt/apt.conf.d/docker-clean"
}

mount_system() {
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" && mounted+=("$root/sys")
    mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" && mounted+=("$root/dev")
    mount --bind "$archives" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")
}

# In one function, read whole before it runs: editing this file during a run cannot change the run.
main() {
    if [[ ! -x $pristine/bin/bash ]]; then
        step "make a minimal Debian 12 root (debootstrap)"
        run make_pristine
    else
        step "pristine root kept from an earlier run"
        step_done ok
    fi
    step "copy it to start from"
    rm -rf "$root"
    run cp -a "$pristine" "$root"
    step "copy the machine's apt sources and certificates"
    run copy_machine_settings
    step "mount /proc, /sys, /dev"
    run mount_system
    step "clone the repository ($(git -C "$repo" rev-parse --short HEAD))"
    run git clone -q "$repo" "$root/root/floorfall"
    step "play: ./scripts/play.sh (no display)"
    run in_root 'cd /root/floorfall && ./scripts/play.sh'
    step "test: ./scripts/test.sh"
    run in_root 'cd /root/floorfall && ./scripts/test.sh'
    echo "fresh-check: passed in $(($(date +%s) - started)) s (log: $log)" >&2
}
main
exit
