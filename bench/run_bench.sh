#!/usr/bin/env bash
# Builds Release for both backends and runs their benchmarks in one go:
#   bench/results.txt           both tables (press cost, fill, memory, repaint, text requests, start-up, goals)
#   bench/press_cost.tsv        Qt: press cost per list and size;     docs/press_cost.png        its plot
#   bench/press_cost_win32.tsv  Win32: the same under Wine;           docs/press_cost_win32.png  its plot
#   bench/press_cost_win64.tsv  Win32, 64-bit build: the same;        docs/press_cost_win64.png  its plot
# Qt: TreeBench on the offscreen platform; the start-up on a private Xvfb with no window manager and a
# session bus of its own, counted under callgrind and strace (bench/first_paint.sh takes its first picture).
# Win32: Win32Bench (MinGW) under Wine, in a fresh prefix on a private Xvfb, both gone at the end; then the
# 64-bit build's Win32Bench in a fresh 64-bit prefix, which goes on to 10^8 rows for our tree.
# A full run fills lists of 10^7 rows (10^8 in the 64-bit run) and takes some minutes; the machine's load
# shows in the ± spreads.
# Usage: bench/run_bench.sh [--quick] [--max-rows N] [--memory-limit GB] [--qt-only | --win32-only | --win64-only]
#   --memory-limit skips a system view whose rows would take more (8 GB unless told): on a machine
#   others share, 3 keeps the Qt run clear of the out-of-memory killer, our tree still going to 10^7 rows.
#   --win32-only runs both Windows builds, --win64-only the 64-bit one. BENCH_BUILD_DIR, BENCH_WIN32_BUILD_DIR
#   and BENCH_WIN64_BUILD_DIR pick the build directories (default: build, build-win32, build-win64).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

fail() {
    echo "run_bench: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"
# shellcheck source=tests/win32/wine_prefix.sh
source "$root/tests/win32/wine_prefix.sh"

common=()
qt=1
win32=1
win64=1
while [[ $# -gt 0 ]]; do
    case $1 in
    --quick) common+=(--quick) ;;
    --max-rows | --memory-limit)
        [[ $# -ge 2 ]] || fail "$1 wants a value"
        common+=("$1" "$2")
        shift
        ;;
    --qt-only) win32='' win64='' ;;
    --win32-only) qt= ;;
    --win64-only) qt='' win32='' ;;
    *) fail "unknown argument '$1' (usage: bench/run_bench.sh [--quick] [--max-rows N] [--memory-limit GB] [--qt-only | --win32-only | --win64-only])" ;;
    esac
    shift
done

absolute() {
    [[ $1 == /* ]] && echo "$1" || echo "$root/$1"
}
build_dir=$(absolute "${BENCH_BUILD_DIR:-build}")
win32_build_dir=$(absolute "${BENCH_WIN32_BUILD_DIR:-build-win32}")
win64_build_dir=$(absolute "${BENCH_WIN64_BUILD_DIR:-build-win64}")

work=$(mktemp -d)
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
        wineserver -k 2>/dev/null || true
    fi
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT

if [[ -n $qt ]]; then
    scripts/install-deps.sh
    scripts/build.sh "$build_dir" -DPHONEBOOK_BENCH=ON
    for exe in bench/TreeBench bench/MinimalWindow app/phonebook; do
        [[ -x $build_dir/$exe ]] || fail "the build did not produce $build_dir/$exe"
    done
fi
if [[ -n $win32$win64 ]]; then
    for tool in i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix wine wineserver winepath; do
        command -v "$tool" >/dev/null || fail "$tool is missing: scripts/test-win32.sh installs MinGW-w64 and Wine"
    done
fi
if [[ -n $win32 ]]; then
    scripts/build-win32.sh "$win32_build_dir" -DPHONEBOOK_BENCH=ON
    [[ -f $win32_build_dir/bench/win32/Win32Bench.exe ]] ||
        fail "the build did not produce $win32_build_dir/bench/win32/Win32Bench.exe"
fi
if [[ -n $win64 ]]; then
    scripts/build-win32.sh --64 "$win64_build_dir" -DPHONEBOOK_BENCH=ON
    [[ -f $win64_build_dir/bench/win32/Win32Bench.exe ]] ||
        fail "the build did not produce $win64_build_dir/bench/win32/Win32Bench.exe"
fi

if [[ -n $qt ]]; then
    # The start-up is timed on a display of its own, with no window manager and a black root (-br).
    xsession_start -- -br
    QT_QPA_PLATFORM=offscreen "$build_dir/bench/TreeBench" --display "$DISPLAY" \
        --program "$build_dir/app/phonebook" --minimal "$build_dir/bench/MinimalWindow" \
        --tsv "$work/press_cost.tsv" "${common[@]}" >"$work/qt.txt"
    xsession_stop
    mv "$work/press_cost.tsv" bench/press_cost.tsv
    bench/plot_press_cost.sh bench/press_cost.tsv docs/press_cost.png \
        "Qt: one press (a click on the button: append a row, relayout, repaint)"
fi

# Runs Win32Bench of build $1 in a fresh prefix of architecture $2 (in $work/$3), its table to $work/$3.txt,
# its costs to bench/press_cost_$3.tsv and their plot to docs/press_cost_$3.png, titled $4.
run_win32_bench() {
    local build=$1 arch=$2 name=$3 title=$4
    # Room for the eight windows side by side: none may hide another's paint.
    xsession_start -- -screen 0 3600x1400x24
    mkdir -p "$work/$name"
    wine_prefix_make "$work/$name" "$arch"
    # The program writes to files, shown once it ended: Wine's services, started with the first program of
    # a prefix, would keep a pipe open.
    local status=0
    wine "$build/bench/win32/Win32Bench.exe" --tsv "$(winepath -w "$work/press_cost_$name.tsv")" \
        "${common[@]}" >"$work/$name.txt" 2>"$work/$name.log" </dev/null || status=$?
    cat "$work/$name.log" >&2
    [[ $status -eq 0 ]] || fail "Win32Bench of $build failed (exit $status)"
    wineserver -k 2>/dev/null || true
    xsession_stop
    mv "$work/press_cost_$name.tsv" "bench/press_cost_$name.tsv"
    bench/plot_press_cost.sh "bench/press_cost_$name.tsv" "docs/press_cost_$name.png" "$title"
}
if [[ -n $win32 ]]; then
    run_win32_bench "$win32_build_dir" win32 win32 \
        "Win32 under Wine: one press (append a row, then every message it causes)"
fi
if [[ -n $win64 ]]; then
    run_win32_bench "$win64_build_dir" win64 win64 \
        "Win32, 64-bit, under Wine: one press (append a row, then every message it causes)"
fi

# Both tables in one file; a half run keeps the other half from the last run.
section() {
    # Its lines up to the next section, without the blank lines that ended it.
    awk -v mark="$1" '$0 ~ "^" mark { on = 1 } on && /^===== / && $0 !~ "^" mark { on = 0 }
        on && $0 == "" { blank++; next }
        on { while (blank > 0) { print ""; blank-- } print }' bench/results.txt 2>/dev/null || true
}
{
    if [[ -n $qt ]]; then
        echo "===== Qt ($(date -u +%Y-%m-%d), $(nproc) cores)"
        cat "$work/qt.txt"
    else
        section "===== Qt"
    fi
    echo
    if [[ -n $win32 ]]; then
        echo "===== Win32 ($(date -u +%Y-%m-%d), $(nproc) cores)"
        cat "$work/win32.txt"
    else
        section "===== Win32"
    fi
    echo
    if [[ -n $win64 ]]; then
        echo "===== Win64 ($(date -u +%Y-%m-%d), $(nproc) cores)"
        cat "$work/win64.txt"
    else
        section "===== Win64"
    fi
} >"$work/results.txt"
mv "$work/results.txt" bench/results.txt
cat bench/results.txt
echo "run_bench: wrote bench/results.txt, the TSVs beside it and their plots in docs/" >&2
