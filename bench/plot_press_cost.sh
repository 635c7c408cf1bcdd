#!/usr/bin/env bash
# Plots the press cost of each list against the rows already present, log-log, from TreeBench's TSV
# (columns: rows, our tree, QTreeView+QStandardItemModel, QTreeView+minimal model; "-" where not measured).
# Usage: bench/plot_press_cost.sh [press_cost.tsv] [press_cost.png]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tsv=${1:-$root/bench/press_cost.tsv}
png=${2:-$root/docs/press_cost.png}

command -v gnuplot >/dev/null || { echo "plot_press_cost: gnuplot is missing (scripts/install-deps.sh)" >&2; exit 1; }
[[ -r $tsv ]] || { echo "plot_press_cost: cannot read $tsv" >&2; exit 1; }
mkdir -p "$(dirname "$png")"

gnuplot <<EOF
set terminal pngcairo size 900,560 font "Sans,11"
set output '$png'
set datafile separator '\t'
set datafile missing '-'
set logscale xy
set xrange [300:3e7]
set format x '10^{%T}'
set format y '10^{%T}'
set grid xtics ytics mxtics mytics
set key top left box opaque
set title 'Cost of one press (append one row, then relayout and repaint)'
set xlabel 'rows already present'
set ylabel 'median press cost (µs)'
plot '$tsv' skip 1 using 1:2 with linespoints lw 2 pt 7 title 'our tree', \
     ''     skip 1 using 1:3 with linespoints lw 2 pt 5 title 'QTreeView + QStandardItemModel', \
     ''     skip 1 using 1:4 with linespoints lw 2 pt 9 title 'QTreeView + minimal custom model'
EOF
echo "plot_press_cost: wrote $png" >&2
