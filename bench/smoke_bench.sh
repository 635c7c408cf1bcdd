#!/usr/bin/env bash
# A smoke run of TreeBench: it starts, measures at 1000 rows and prints every part of its table, and ends
# with exit code 0. Timings are not looked at. Usage: bench/smoke_bench.sh <TreeBench>
set -euo pipefail

[[ $# -eq 1 ]] || { echo "usage: $0 <TreeBench>" >&2; exit 2; }
out=$(QT_QPA_PLATFORM=offscreen "$1" --quick --max-rows 1000 2>&1) || {
    echo "FAIL: TreeBench exited with status $?:" >&2
    echo "$out" >&2
    exit 1
}
for part in "1. Press cost" "2. Memory per row" "3. One full repaint" "4. Text of one cell" "5. Start-up" \
    "Goals (Qt)" "press ≤ 1.2× the scroll-range floor" "GetText along the painted path"; do
    grep -qF "$part" <<<"$out" || { echo "FAIL: the table has no '$part':" >&2; echo "$out" >&2; exit 1; }
done
echo "TreeBench printed its whole table"
