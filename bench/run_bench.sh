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

fail() {
    echo "run_bench: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"

build_dir=${BENCH_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$root/$build_dir

scripts/install-deps.sh
scripts/build.sh "$build_dir" -DPHONEBOOK_BENCH=ON
for exe in bench/TreeBench bench/MinimalWindow app/phonebook; do
    [[ -x $build_dir/$exe ]] || fail "the build did not produce $build_dir/$exe"
done

work=$(mktemp -d)
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT

# The start-up is timed on a display of its own, with no window manager and a black root (-br).
xsession_start -- -br
QT_QPA_PLATFORM=offscreen "$build_dir/bench/TreeBench" --display "$DISPLAY" \
    --program "$build_dir/app/phonebook" --minimal "$build_dir/bench/MinimalWindow" \
    --tsv bench/press_cost.tsv "$@" >"$work/results.txt"
mv "$work/results.txt" bench/results.txt
cat bench/results.txt

bench/plot_press_cost.sh bench/press_cost.tsv docs/press_cost.png
echo "run_bench: wrote bench/results.txt, bench/press_cost.tsv and docs/press_cost.png" >&2
