#!/usr/bin/env bash
# Where the real program's window opens on a screen of a given size and density: at the place its layout
# declares (Left/Top, scaled to the density) when the frame fits the screen's work area, otherwise moved the
# least that fits, and no larger than that area, so that the caption buttons and the list's far corner can be
# reached. Then, told that it moved to a screen of that density (WM_DPICHANGED, SendDpiChanged.exe) at a
# place past the screen's corner and at one larger than the screen, it keeps to the screen the same way.
# Read from the X server, where Wine draws the frame itself; then alt+F4 must end it with exit code 0.
# Usage: placement_wine.sh [--work-area X,Y,W,H WxH+X+Y] <phonebook.exe> <SendDpiChanged.exe> <layout.json>
#                         <WIDTHxHEIGHT> <dpi> [screenshot.png]
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them; works in a copy of that prefix set to the
#   density (LogPixels), on an X server of its own with one screen of that size. Without a window manager the
#   work area is the whole screen; --work-area gives one smaller (a panel's), and the frame the window must
#   open at in it.
set -euo pipefail

workarea=""
expected=""
if [[ ${1:-} == --work-area ]]; then
    workarea=$2 expected=$3
    shift 3
fi

if [[ $# -lt 5 || $# -gt 6 ]]; then
    echo "usage: $0 <phonebook.exe> <SendDpiChanged.exe> <layout.json> <WIDTHxHEIGHT> <dpi> [screenshot.png]" >&2
    exit 2
fi
exe=$1
send_dpi_changed=$2
layout=$3
screen=$4
dpi=$5
screenshot=${6:-}
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
[[ -f $exe ]] || fail "no such executable: $exe"
# shellcheck source=tests/win32/prefix_copy.sh
source "$(dirname "${BASH_SOURCE[0]}")/prefix_copy.sh"
use_prefix_copy "$dpi" "" "$screen" "$workarea"
area_x=0 area_y=0
area_w=${screen%x*}
area_h=${screen#*x}
if [[ -n $workarea ]]; then
    IFS=, read -r area_x area_y area_w area_h <<<"$workarea"
fi

# The form's declared place and client area, at the density as the system scales them (rounded half up).
read -r left top client_w client_h < <(python3 -c '
import json, sys
form = json.load(open(sys.argv[1]))
dpi = int(sys.argv[2])
print(*((form[key] * dpi + 48) // 96 for key in ("Left", "Top", "ClientWidth", "ClientHeight")))' "$layout" "$dpi")

start_program "$exe"
wid=$(find_window Form1 30)
# Wine tells the X server the frame's place once the window shows; wait until two readings agree. Sets x, y,
# w and h.
geometry=
# shellcheck disable=SC2317 # run by wait_until
settled() {
    local now
    now=$(window_geometry "$wid")
    [[ $now == "$geometry" ]] && return 0
    geometry=$now
    sleep 0.2
    return 1
}
read_frame() {
    geometry=
    wait_until 5 settled || fail "the window's frame kept moving: $geometry"
    read -r x y w h <<<"$geometry"
}
read_frame
echo "${screen} at ${dpi} dpi: frame ${w}x${h} at ${x},${y} (right ${x}+${w}=$((x + w)), bottom $((y + h))); declared ${left},${top}"
if [[ -n $screenshot ]]; then
    mkdir -p "$(dirname "$screenshot")"
    import -window root "$screenshot"
fi

# One axis: the frame's start $1 and length $2, the declared start $3, the client area's length $4 and the
# area's length $5; $6 names the axis.
check_axis() {
    local start=$1 length=$2 declared=$3 client=$4 area=$5 axis=$6
    if [[ $client -ge $area ]]; then
        # Client area and frame together cannot fit: the frame must be the area's whole length.
        [[ $start -eq 0 && $length -eq $area ]] ||
            fail "$axis: a frame around a client area of $client px on a screen of $area px must be shrunk to 0..$area, it is at $start, $length px long"
        return
    fi
    [[ $length -gt $client ]] || fail "$axis: the frame ($length px) is no larger than its client area ($client px)"
    [[ $length -le $area ]] || fail "$axis: the frame ($length px) is larger than the screen ($area px)"
    local expected=$declared
    if [[ $((expected + length)) -gt $area ]]; then
        expected=$((area - length))
    fi
    if [[ $expected -lt 0 ]]; then
        expected=0
    fi
    [[ $start -eq $expected ]] ||
        fail "$axis: the frame starts at $start, expected $expected (declared $declared, $length px long on $area px)"
}
if [[ -n $workarea ]]; then
    [[ ${w}x${h}+${x}+${y} == "$expected" ]] ||
        fail "in the work area $workarea the frame is ${w}x${h}+${x}+${y}, not $expected"
else
    check_axis "$x" "$w" "$left" "$client_w" "$area_w" horizontal
    check_axis "$y" "$h" "$top" "$client_h" "$area_h" vertical
fi

# Suggestions the frame must be brought back from: its size centred on the screen's far corner, and the
# screen with 50 px more on every side.
suggest() {
    wine "$send_dpi_changed" "$dpi" "$@" >"$work/send.log" 2>&1 </dev/null ||
        fail "cannot tell the window it moved: $(cat "$work/send.log")"
    read_frame
    echo "suggested $* at ${dpi} dpi: frame ${w}x${h} at ${x},${y}"
}
fw=$w fh=$h
far_x=$((area_x + area_w)) far_y=$((area_y + area_h))
suggest $((far_x - fw / 2)) $((far_y - fh / 2)) "$fw" "$fh"
[[ "$x $y $w $h" == "$((far_x - fw)) $((far_y - fh)) $fw $fh" ]] ||
    fail "a suggestion past the work area's corner left the frame at ${x},${y} ${w}x${h}, not at the corner"
suggest $((area_x - 50)) $((area_y - 50)) $((area_w + 100)) $((area_h + 100))
[[ "$x $y $w $h" == "$area_x $area_y $area_w $area_h" ]] ||
    fail "a suggestion larger than the work area left the frame at ${x},${y} ${w}x${h}, not the area's size"

xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
expect_exit_zero "alt+F4"
echo "OK: the whole frame is on the ${screen} screen at ${dpi} dpi"
