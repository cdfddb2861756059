#!/usr/bin/env bash
# Plays the first example level in the real window with real mouse events and checks the saved record:
# press PLAY, drag the hero onto the drop slot of tower 1, wait for the fight, take the
# plain reward, then Esc: the level is saved as won, with its 50 coins.
#   play_first_level.sh FLOORFALL_BINARY SOURCE_DIR
set -euo pipefail
floorfall=$1
source=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$source/tests/render/first_level_in_window.sh" "$floorfall" "$source" --data-dir "$data"

record=$("$floorfall" prefs get data --data-dir "$data")
echo "saved record: $record"
[[ $record == *'"level":1,"levelLoop":1,"coin":50,'* ]] || { echo "the level was not won and paid" >&2; exit 1; }

# A designer's try of a level file in the window, without --data-dir, leaves the player's save alone: it
# plays on a temporary folder, says so, and removes it.
home="$data/home"
XDG_DATA_HOME="$home" "$source/tests/render/first_level_in_window.sh" "$floorfall" "$source" \
    2>"$data/designer.err" ||
    { echo "the level file's run in the window failed:" >&2; cat "$data/designer.err" >&2; exit 1; }
[[ ! -e "$home/floorfall" ]] || { echo "the level file's run wrote the player's data folder" >&2; exit 1; }
grep -q '^floorfall: this run keeps its storage in .*, removed at exit' "$data/designer.err" ||
    { echo "the level file's run did not say where it keeps its storage:" >&2; cat "$data/designer.err" >&2; exit 1; }
scratch=$(sed -n 's/^floorfall: this run keeps its storage in \(.*\), removed at exit.*/\1/p' "$data/designer.err")
[[ ! -e "$scratch" ]] || { echo "the temporary folder $scratch is still there" >&2; exit 1; }
echo "a level file in the window played on $scratch and left the player's save alone"

# Ctrl-C ends the window as closing it does: what was played is saved, one line names the signal, and the
# process ends by it (130).
status=0
xvfb-run -a -s "-noreset -screen 0 720x1280x24" bash -c '
    set -m
    "$0" play --data-dir "$1" --mute 2>"$1.err" &
    pid=$!
    timeout 30 xdotool search --sync --onlyvisible --name "^Floorfall$" >/dev/null || true
    kill -INT "$pid"
    wait "$pid"' "$floorfall" "$data/ctrl-c" 2>/dev/null || status=$?
[[ $status -eq 130 ]] || { echo "Ctrl-C in the window: exit status $status, not 130" >&2; cat "$data/ctrl-c.err" >&2; exit 1; }
[[ -f "$data/ctrl-c/prefs.json" ]] || { echo "Ctrl-C in the window saved nothing" >&2; exit 1; }
grep -q '^floorfall: SIGINT ended the run before its end$' "$data/ctrl-c.err" ||
    { echo "Ctrl-C in the window was not told:" >&2; cat "$data/ctrl-c.err" >&2; exit 1; }
echo "Ctrl-C closed the window as Esc does and saved"
