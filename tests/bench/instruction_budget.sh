#!/usr/bin/env bash
# Instruction counts under callgrind that must not grow back, with a margin; never a time:
# - a level's build and its progress bar grow linearly with the level's columns (20 against 160: 8x);
# - a fight's frame costs at most the budget below against the reference drawing the same triangles
#   (both programs' drawing counted alone, the rasteriser on the drawing thread);
# - a self-playing run of 20 levels costs at most its budget of instructions per game second (an
#   optimised build's count: the test is registered for those only).
#
#   instruction_budget.sh FLOORFALL FROZEN_FRAME EMPTY_WINDOW SOURCE_DIR
set -euo pipefail
game=$1
frozen=$2
reference=$3
source=$4
# The fight's frame against the reference: 1.21 when this budget was first set, 1.36 once the look drew
# each floor's posts and back wall, the plinths, the ground, the hills and the distant towers (a draw
# each, and more pixels lit by the scene's shaders than the reference's).
frame_budget=1.40
# 8x the columns: linear is 8x; the progress bar laid out all its steps again for each one added (40x).
growth_budget=9.0
# Millions of instructions per game second of a self-playing run: 2.05 when this budget was first set,
# 4.36 while each run's first state dump rasterised the font's glyphs instead of reading the baked ones,
# 3.15 once the house advert's tower turned over the play (0.27 of it), the power labels were kept clear
# of heads and floors every frame (0.65) and the levels gained their scenery; 2.84 after the labels
# measured less.
autoplay_budget=2.95

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Columns of enemy towers 20 floors high, the hero's tower first and a boss last.
write_level() {
    awk -v c="$1" 'BEGIN {
        for (i = 0; i < c; ++i) printf "%sTower %d", (i ? "," : ""), i; print ""
        for (r = 0; r < 20; ++r) {
            for (i = 0; i < c; ++i) {
                v = ""
                if (i == 0 && r == 0) v = "Player=5"
                if (i == c - 1 && r == 0) v = "Boss=99999"
                if (i > 0 && i < c - 1) v = "Normal=" (r + i)
                printf "%s%s", (i ? "," : ""), v
            }
            print ""
        }
    }' >"$work/level$1.csv"
}

collected() { sed -n "s/.*Collected : \([0-9]*\).*/\1/p" "$1" | sort -n | tail -n 1; } # a forked child counts nothing

# Instructions of the level's build (the scenes loaded) and of the progress bar's start (on PLAY).
count_level() {
    local columns=$1 out="$work/level$1"
    write_level "$columns"
    printf 'wait 1\ntap PlayButton\nframes 3\n' |
        timeout 120 valgrind --tool=callgrind --callgrind-out-file="$out.build" \
            --toggle-collect='engine::detail::Lifecycle::LoadPendingScene()' \
            "$game" play --headless --level "$work/level$columns.csv" --script - >/dev/null 2>"$out.build.log"
    printf 'wait 1\ntap PlayButton\nframes 3\n' |
        timeout 120 valgrind --tool=callgrind --callgrind-out-file="$out.bar" \
            --toggle-collect='GG_UI_LevelProgress::StartGame()' \
            "$game" play --headless --level "$work/level$columns.csv" --script - >/dev/null 2>"$out.bar.log"
    echo "$(collected "$out.build.log") $(collected "$out.bar.log")"
}

status=0
check() { # what, value, budget
    if awk -v v="$2" -v b="$3" 'BEGIN { exit !(v > 0 && v <= b) }'; then
        echo "ok: $1 $2 (budget $3)"
    else
        echo "FAIL: $1 $2 (budget $3)" >&2
        status=1
    fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

read -r small_build small_bar < <(count_level 20)
read -r large_build large_bar < <(count_level 160)
echo "level build: $small_build instructions at 20 columns, $large_build at 160"
echo "progress bar start: $small_bar instructions at 20 columns, $large_bar at 160"
check "level build growth, 160 / 20 columns:" "$(ratio "$large_build" "$small_build")" $growth_budget
check "progress bar start growth, 160 / 20 columns:" "$(ratio "$large_bar" "$small_bar")" $growth_budget

timeout 300 valgrind --tool=callgrind --callgrind-out-file=/dev/null "$game" play --headless --autoplay --levels 20 \
    --data-dir "$work/autoplay" >"$work/autoplay.txt" 2>"$work/autoplay.log" || true
game_seconds=$(sed -n 's/^level .*, \([0-9]*\) s$/\1/p' "$work/autoplay.txt" | awk '{ s += $1 } END { print s + 0 }')
autoplay=$(collected "$work/autoplay.log")
echo "self-playing 20 levels: ${autoplay:-no} instructions for $game_seconds game seconds"
check "self-playing, millions of instructions per game second:" \
    "$(ratio "${autoplay:-0}" "$((game_seconds * 1000000))")" $autoplay_budget

printf 'wait 1\ntap PlayButton\nwait 0.5\ndrag-hero 1 0 0\nwait 0.25\n' >"$work/fight.script"
screen=(xvfb-run -a -s "-screen 0 720x1280x24")
timeout 60 "${screen[@]}" "$frozen" --capture "$work/fight.frame" "$source/docs/examples/first.csv" \
    "$work/fight.script" 1 >/dev/null 2>&1
LP_NUM_THREADS=0 timeout 300 "${screen[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --collect-atstart=no --toggle-collect='*DrawFrozenFrames*' \
    "$frozen" "$source/docs/examples/first.csv" "$work/fight.script" 3 >/dev/null 2>"$work/game.log" || true
LP_NUM_THREADS=0 timeout 300 "${screen[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    --collect-atstart=no --toggle-collect='*DrawCountedFrames*' \
    "$reference" --frame "$work/fight.frame" --frames 3 >/dev/null 2>"$work/reference.log" || true
game_frames=$(collected "$work/game.log")
reference_frames=$(collected "$work/reference.log")
echo "fight, 3 frames: $game_frames instructions against the reference's $reference_frames"
check "fight frame / reference frame:" "$(ratio "${game_frames:-0}" "${reference_frames:-0}")" $frame_budget
exit $status
