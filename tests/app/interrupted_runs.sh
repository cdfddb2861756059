#!/usr/bin/env bash
# Interrupted runs tidy up: SIGINT, SIGTERM and SIGHUP end a self-playing run with its summary line, a
# script read from a pipe ends at once, and a closed output pipe ends the run; each time the run's
# temporary folder is gone and the exit status says which signal ended it.
#   interrupted_runs.sh FLOORFALL_BINARY
set -euo pipefail
set -m # background runs in their own group, as a terminal's jobs: SIGINT is not ignored there
floorfall=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work/tmp"
mkdir "$TMPDIR"

fail() { echo "interrupted_runs: $*" >&2; exit 1; }

# Waits (at most 20 s) until the run has said where its storage is.
started() {
    for _ in $(seq 200); do
        grep -q 'keeps its storage in' "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "the run never started: $(cat "$1")"
}

left_behind() {
    [[ -z "$(ls -A "$TMPDIR")" ]] || fail "$1 left $(ls -R "$TMPDIR") behind; $(cat "$work/err")"
}

for signal in INT TERM HUP; do
    timeout 60 "$floorfall" play --autoplay --levels 1000000 >"$work/out" 2>"$work/err" &
    pid=$!
    started "$work/err"
    sleep 0.5
    kill -"$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    expected=$((128 + $(kill -l "$signal")))
    [[ $status -eq $expected ]] || fail "SIG$signal: exit status $status, not $expected; $(tail -2 "$work/err")"
    [[ $(tail -1 "$work/out") == "autoplay: "*" levels, "* ]] || fail "SIG$signal: no summary line"
    grep -q "^floorfall: SIG$signal ended the run before its end$" "$work/err" || fail "SIG$signal: not told"
    left_behind "SIG$signal"
done

# A script from a pipe that has more to say: Ctrl-C does not wait for it.
mkfifo "$work/script"
exec 3<>"$work/script"
echo "frames 2" >&3
timeout 60 "$floorfall" play --headless --script - <"$work/script" >"$work/out" 2>"$work/err" &
pid=$!
started "$work/err"
sleep 0.5
kill -INT "$pid"
status=0
wait "$pid" || status=$?
exec 3>&-
[[ $status -eq 130 ]] || fail "a script from a pipe: exit status $status, not 130; $(cat "$work/err")"
left_behind "a script from a pipe"

# The reader of the output goes away.
set +o pipefail
"$floorfall" play --autoplay --levels 1000000 --max-seconds 100000 2>/dev/null | head -1 >"$work/out"
status=${PIPESTATUS[0]}
set -o pipefail
[[ $status -eq 141 ]] || fail "a closed pipe: exit status $status, not 141"
[[ $(cat "$work/out") == "level 1 "* ]] || fail "a closed pipe: the first line was $(cat "$work/out")"
left_behind "a closed pipe"
echo "interrupted runs: every signal and a closed pipe left no temporary folder"
