#!/usr/bin/env bash
# Drives the real executable the way a person would: on a private Xvfb with openbox, clicks "노드 추가" three
# times, compares the list in a screenshot with a reference picture drawn at test time, then closes the window
# with alt+F4 and expects exit code 0.
# Usage: window_e2e.sh <phonebook-executable> <list-reference-tool> [screenshot.png]
#   The list reference tool is tests/e2e/ListReference, built with the tests. The screenshot is kept
#   (default: a new file in $TMPDIR) and its path is printed.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 <phonebook-executable> <list-reference-tool> [screenshot.png]" >&2
    exit 2
fi
exe=$1
reference_tool=$2
screenshot=${3:-}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
# shellcheck source=tests/e2e/list_picture.sh
source "$(dirname "${BASH_SOURCE[0]}")/list_picture.sh"

[[ -x $exe ]] || fail "not an executable: $exe"
[[ -x $reference_tool ]] || fail "not an executable: $reference_tool"
for tool in Xvfb openbox xdotool xwininfo xprop xev import convert fc-list; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done
# Without a Hangul font Qt silently draws boxes, in the reference as in the window.
[[ -n $(fc-list :lang=ko family) ]] || fail "no font covering Korean is installed (e.g. fonts-nanum)"

xsession_scratch

# The window manager places the frame, not the client, and is what makes alt+F4 close a window.
xsession_start --wm --dbus

QT_QPA_PLATFORM=xcb "$exe" >"$work/app.log" 2>&1 &
app_pid=$!
# shellcheck disable=SC2317 # run by wait_until
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
app_output() {
    if [[ -s $work/app.log ]]; then
        printf '\n--- program output ---\n%s' "$(cat "$work/app.log")"
    fi
}

wid=$(find_window Form1)

# Client geometry from xwininfo; xdotool's own geometry counts the frame twice under a reparenting manager.
# shellcheck disable=SC2317 # run by wait_until
frame_known() {
    xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= [0-9]'
}
wait_until 5 frame_known || fail "openbox did not frame window $wid within 5 s"
read -r client_x client_y client_w client_h < <(xwininfo -id "$wid" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
IFS=', ' read -r frame_left _ frame_top _ < <(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= //')
[[ ${client_w}x${client_h} == 862x606 ]] || fail "client area is ${client_w}x${client_h}, expected 862x606"
frame_x=$((client_x - frame_left))
frame_y=$((client_y - frame_top))
[[ $frame_x,$frame_y == 515,137 ]] || fail "window frame is at $frame_x,$frame_y, expected 515,137"

# A digest of the window's current picture, for wait_painted.
fingerprint() {
    import -window "$wid" -depth 8 ppm:- 2>/dev/null | md5sum
}

# Hovering highlights the button; let that settle so each wait below sees only its click's effect.
# "노드 추가" covers client x 32..128, y 8..32.
xdotool mousemove --window "$wid" 80 20
wait_painted || fail "the window kept changing for 5 s after the pointer moved onto the button"
for click in 1 2 3; do
    before=$(fingerprint)
    xdotool click 1
    wait_painted "$before" || fail "the window did not change within 5 s after click $click$(app_output)"
done

if [[ -z $screenshot ]]; then
    screenshot=$(mktemp --tmpdir phonebook-e2e.XXXXXX.png)
fi
mkdir -p "$(dirname "$screenshot")"
import -window "$wid" "$screenshot" || fail "cannot take a screenshot of window $wid"
echo "screenshot: $screenshot"

# The list's frame: the bottom edge, unlike the top one under the header, can be told apart from the rows.
find_list_frame --bottom "$screenshot" "$client_w" "$client_h"

# One row per click; kept apart from the click loop so that a lost or doubled click shows.
expected_rows=3
# The reference is drawn on the same display, so that it has the program's fonts and rendering.
reference=$work/reference.png
QT_QPA_PLATFORM=xcb "$reference_tool" "$reference" $((client_w - 2 * frame)) \
    $((client_h - list_top - 2 * frame - header_h)) "$expected_rows" || fail "cannot draw the list's reference"
check_list_cells "$screenshot" "$reference" "$frame" "$client_w" "$client_h" "$expected_rows"
if [[ ${#problems[@]} -gt 0 ]]; then
    cp "$reference" "${screenshot%.png}.reference.png"
    fail "the list does not show a header and exactly the $expected_rows rows asked for (see $screenshot and" \
        "${screenshot%.png}.reference.png):$(printf '\n  %s' "${problems[@]}")"
fi

# Closed the way a user does.
close_by_keyboard "$wid" 30
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program exited with status $status after alt+F4$(app_output)"

echo "OK: header and the $expected_rows rows asked for shown, closed by alt+F4 with status 0 ($exe)"
