#!/usr/bin/env bash
# Fuzzes one reader of outside text for a while with libFuzzer under ASan and UBSan.
#   fuzz.sh TARGET SECONDS [JOBS]   TARGET: level, design, store, record, script, settings, texts,
#                                   report, creative, remote, shop or all
#                                   (all: each target SECONDS in turn); JOBS parallel workers (default 1)
# Builds with clang 14 in build/fuzz; the corpus grows in build/fuzz/corpus/TARGET, seeded from data/,
# docs/examples and fuzz/seeds. A crash leaves its input in build/fuzz/crashes/ and the script fails.
# Prints "fuzz TARGET: N executions in S s, 0 crashes" on success.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(level design store record script settings texts report creative remote shop)
if [[ $# -lt 2 || ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: fuzz.sh TARGET SECONDS [JOBS] (TARGET: ${targets[*]} or all)" >&2
    exit 2
fi
target=$1 seconds=$2 jobs=${3:-1}
if [[ $target == all ]]; then
    for t in "${targets[@]}"; do "$0" "$t" "$seconds" "$jobs"; done
    exit 0
fi
[[ " ${targets[*]} " == *" $target "* ]] || { echo "fuzz: no target '$target' (${targets[*]})" >&2; exit 2; }

./scripts/setup-fuzz.sh
build=build/fuzz
if [[ ! -f $build/build.ninja ]]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DFLOORFALL_FUZZ=ON >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j "${FUZZ_BUILD_JOBS:-6}" >/dev/null

corpus=$build/corpus/$target
crashes=$build/crashes
mkdir -p "$corpus" "$crashes"
seeds=()
case $target in
level) seeds=(data/levels/*.csv docs/examples/first.csv) ;;
design) seeds=(data/designs/*.json docs/examples/design.json) ;;
store) seeds=(fuzz/seeds/store/*) ;;
record) seeds=(fuzz/seeds/record/*) ;;
script) seeds=(docs/examples/first.txt) ;;
settings) seeds=(fuzz/seeds/settings/* data/ads/*.json) ;;
texts) seeds=(data/text/*.txt) ;;
report) seeds=(fuzz/seeds/report/*) ;;
creative) seeds=(data/ads/*.json) ;;
remote) seeds=(fuzz/seeds/remote/*) ;;
shop) seeds=(fuzz/seeds/shop/* data/shop/tower_shop.json) ;;
esac
cp -n "${seeds[@]}" "$corpus"/ 2>/dev/null || true

log=$build/fuzz_$target.log
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:allocator_may_return_null=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
flags=(-max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
       -artifact_prefix="$crashes/$target-")
if [[ $jobs -gt 1 ]]; then flags+=(-fork="$jobs"); fi
"$build/fuzz_$target" "${flags[@]}" "$corpus" >"$log" 2>&1 || status=$?

# One process reports "Done N runs"; a fork run sums its workers in "stat::number_of_executed_units".
runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | awk '{ sum += $1 } END { if (NR) print sum }' || true)
[[ -n $runs ]] || runs=$(grep -oE 'Done [0-9]+ runs' "$log" | grep -oE '[0-9]+' | awk '{ sum += $1 } END { if (NR) print sum }' || true)
if [[ $jobs -gt 1 ]]; then
    fork_runs=$(grep -oE '#[0-9]+: cov' "$log" | tail -1 | grep -oE '[0-9]+' | head -1 || true)
    [[ -n $fork_runs ]] && runs=$fork_runs
fi
if [[ $status -ne 0 ]]; then
    echo "fuzz $target: failed after ${runs:-?} executions; see $log and $crashes" >&2
    grep -m3 -E 'ERROR|runtime error|SUMMARY' "$log" >&2 || true
    exit 1
fi
echo "fuzz $target: ${runs:-?} executions in $seconds s, 0 crashes"
