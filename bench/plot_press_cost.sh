#!/usr/bin/env bash
# Plots the press cost of each list against the rows already present, log-log, from a benchmark's TSV: a
# title row, then one row per size (first column the rows, then one column per list or floor, in µs; "-"
# where not measured). Columns whose title starts with "floor" are drawn dashed.
# Usage: bench/plot_press_cost.sh [press_cost.tsv] [press_cost.png] [title]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tsv=${1:-$root/bench/press_cost.tsv}
png=${2:-$root/docs/press_cost.png}
title=${3:-Cost of one press (a click on the button: append one row, then relayout and repaint)}

command -v gnuplot >/dev/null || { echo "plot_press_cost: gnuplot is missing (scripts/install-deps.sh)" >&2; exit 1; }
[[ -r $tsv ]] || { echo "plot_press_cost: cannot read $tsv" >&2; exit 1; }
mkdir -p "$(dirname "$png")"

columns=$(head -n 1 "$tsv" | awk -F '\t' '{ print NF }')
# Room past the largest size measured, as on the left of the smallest.
largest=$(tail -n +2 "$tsv" | cut -f 1 | sort -n | tail -n 1)
plot=
for ((i = 2; i <= columns; i++)); do
    name=$(head -n 1 "$tsv" | cut -f "$i")
    style="with linespoints lw 2 pt $((i + 3))"
    [[ $name == floor* ]] && style="with linespoints lw 2 dt 2 pt $((i + 3))"
    plot+="${plot:+, }'$tsv' using 1:$i $style title columnheader($i) noenhanced"
done

gnuplot <<EOF_PLOT
set terminal pngcairo size 1150,540 font "Sans,11"
set output '$png'
set datafile separator '\t'
set datafile missing '-'
set logscale xy
set xrange [300:$((largest * 3))]
set format x '10^{%T}'
set format y '10^{%T}'
set grid xtics ytics mxtics mytics
set key outside right top box
set title "$title"
set xlabel 'rows already present'
set ylabel 'median press cost (µs)'
plot $plot
EOF_PLOT
echo "plot_press_cost: wrote $png" >&2
