#!/usr/bin/env bash
# Takes the phone book's first paint as a picture: the program runs on a private Xvfb (no window manager,
# black root) with bench/FirstPaintMark preloaded, which stops it right after it has put its first picture
# to the X server, and the screen is taken then. Fails if that picture is not the whole window, or, given a
# reference picture (one an earlier build took), if the first paint differs from it by a single pixel.
# Usage: bench/first_paint.sh [--build DIR] OUT.png [REFERENCE.png]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fail() {
    echo "first_paint: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"

build=$root/build
if [[ ${1:-} == --build ]]; then
    build=$(cd "$2" && pwd)
    shift 2
fi
[[ $# -ge 1 && $# -le 2 ]] || fail "usage: bench/first_paint.sh [--build DIR] OUT.png [REFERENCE.png]"
out=$1
reference=${2:-}
program=$build/app/phonebook
mark=$build/bench/libFirstPaintMark.so
[[ -x $program && -f $mark ]] || fail "$program or $mark is not built (scripts/build.sh with -DPHONEBOOK_BENCH=ON)"

work=$(mktemp -d)
app_pid=
# shellcheck disable=SC2317 # run on exit
cleanup() {
    [[ -n $app_pid ]] && kill -KILL "$app_pid" 2>/dev/null
    xsession_stop
    rm -rf "$work"
}
cleanup_on_exit cleanup
xsession_start --dbus -- -br

mkfifo "$work/mark"
QT_QPA_PLATFORM=xcb LD_PRELOAD=$mark BENCH_FIRST_PAINT_FD=3 BENCH_FIRST_PAINT_STOP=1 \
    "$program" 3>"$work/mark" >"$work/app.log" 2>&1 &
app_pid=$!
read -r -t 20 line <"$work/mark" || fail "no first paint within 20 s: $(cat "$work/app.log")"
# The mark's line ends with the program's pid; it has stopped itself.
wait_until 5 grep -q '^State:.*stopped' "/proc/${line##* }/status" || fail "the program did not stop at its mark"
import -window root "$out"
# The mark's line: ... <width> <height> <pid>.
read -r -a fields <<<"$line"
put=${fields[4]}x${fields[5]}
window=$(xdotool search --name '^Form1$' getwindowgeometry 2>/dev/null | sed -n 's/.*Geometry: //p' | head -n 1)
echo "first paint: $out (the first put: $put; the window: $window)"
[[ $put == "$window" ]] || fail "the first put was not the whole window"
if [[ -n $reference ]]; then
    changed=$(compare -metric AE "$reference" "$out" null: 2>&1 || true)
    echo "pixels that differ from $reference: $changed"
    [[ $changed == 0 ]] || fail "the first paint differs from $reference in $changed pixels"
fi
