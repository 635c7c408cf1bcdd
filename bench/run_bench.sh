#!/usr/bin/env bash
# Builds Release and runs the tree benchmarks in one go:
#   bench/results.txt     the table (press cost, memory, repaint, text requests, start-up, goals)
#   bench/press_cost.tsv  press cost per tree and size
#   docs/press_cost.png   its log-log plot
# Everything but the start-up runs on Qt's offscreen platform; the start-up runs on a private Xvfb with no
# window manager. A full run fills lists of 10^7 rows and takes some minutes.
# Usage: bench/run_bench.sh [--quick] [--max-rows N] [other TreeBench arguments]
#   BENCH_BUILD_DIR picks the build directory (default: build).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

build_dir=${BENCH_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$root/$build_dir

scripts/install-deps.sh
scripts/build.sh "$build_dir" -DPHONEBOOK_BENCH=ON
for exe in bench/TreeBench bench/MinimalWindow app/phonebook; do
    [[ -x $build_dir/$exe ]] || { echo "run_bench: the build did not produce $build_dir/$exe" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -br 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
    grep -qx '[0-9]\+' "$work/display" && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "run_bench: Xvfb failed: $(cat "$work/xvfb.log")" >&2; exit 1; }
    sleep 0.05
done
grep -qx '[0-9]\+' "$work/display" || { echo "run_bench: Xvfb did not start within 10 s" >&2; exit 1; }

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen "$build_dir/bench/TreeBench" \
    --display ":$(cat "$work/display")" \
    --program "$build_dir/app/phonebook" --minimal "$build_dir/bench/MinimalWindow" \
    --tsv bench/press_cost.tsv "$@" >"$work/results.txt"
mv "$work/results.txt" bench/results.txt
cat bench/results.txt

bench/plot_press_cost.sh bench/press_cost.tsv docs/press_cost.png
echo "run_bench: wrote bench/results.txt, bench/press_cost.tsv and docs/press_cost.png" >&2
