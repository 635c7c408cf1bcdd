#!/usr/bin/env bash
# A smoke run of the start-up's counts (no figure is judged): on a private Xvfb, TreeBench --start-up-only
# --quick marks each program's first paint, counts its instructions and syscalls, and finds the first
# picture put to be the whole window in all three.
# Usage: bench/smoke_start_up.sh <TreeBench>
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 <TreeBench>" >&2; exit 2; }
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/x_session.sh"
cleanup_on_exit xsession_stop
xsession_start -- -br

out=$(QT_QPA_PLATFORM=offscreen "$1" --start-up-only --quick --display "$DISPLAY" 2>&1) ||
    fail "TreeBench --start-up-only exited with status $?: $out"
for program in "ours: app/phonebook" "empty Qt window" "Qt window with one Hangul QLabel"; do
    # name, instructions in millions, ±spread, ratio, syscalls, started, faults, threads, first put, clocks
    line=$(grep -F "   $program " <<<"$out") || fail "no line for '$program': $out"
    read -r -a fields <<<"${line#*"$program"}"
    [[ ${fields[0]} =~ ^[0-9]+\.[0-9]+$ && ${fields[1]} == M ]] || fail "no instruction count for '$program': $line"
    [[ ${fields[4]} -gt 100 ]] || fail "no syscalls counted for '$program': $line"
    [[ ${fields[8]} == 862×606 ]] || fail "the first put of '$program' is not the whole window: $line"
done
grep -qF "start-up ≤ 1.10× a Hangul-label window (instructions)" <<<"$out" || fail "no start-up goal: $out"
echo "TreeBench counted the three start-ups to their first paints"
