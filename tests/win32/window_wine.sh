#!/usr/bin/env bash
# Drives the real Windows executable under Wine the way a person would: clicks "노드 추가" three times and
# reads the rows back from a screenshot, drags the header "성별" in front of "이름" and checks that every
# column's picture moved with it, then closes the window with alt+F4 and expects exit code 0. Every cell
# must show, pixel for pixel, the text that GDI draws for it in a reference picture made at test time by
# TreeWindowTest.exe --reference.
# Usage: window_wine.sh <phonebook.exe> <TreeWindowTest.exe> [screenshot.png]
#   Needs WINEPREFIX and DISPLAY as scripts/test-win32.sh sets them. A screenshot of the window, frame and
#   all, with the three rows is kept (default: a new file in $TMPDIR), the one after the drag beside it as
#   <name>-dragged.png.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 <phonebook.exe> <TreeWindowTest.exe> [screenshot.png]" >&2
    exit 2
fi
exe=$1
reference_program=$2
screenshot=${3:-}
# shellcheck source=tests/win32/wine_support.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine_support.sh"
# shellcheck source=tests/e2e/list_picture.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/list_picture.sh"
[[ -f $exe ]] || fail "no such executable: $exe"
[[ -f $reference_program ]] || fail "no such executable: $reference_program"

# What the rows area must show after three presses: made first, while no other window of ours is on the
# display.
reference=$work/reference.bmp
wine "$reference_program" --reference "$(winepath -w "$reference")" 3 >"$work/reference.log" 2>&1 </dev/null ||
    fail "cannot make the reference picture: $(cat "$work/reference.log")"

start_program "$exe"
wid=$(find_window Form1 30) # the first start of a prefix is slow

# The layout places the frame at 515,137 and declares the client area, 862x606. Wine draws the frame itself
# (there is no window manager): as wide on the left, right and bottom, with the caption on top.
client_w=862
client_h=606
read -r win_x win_y win_w win_h < <(window_geometry "$wid")
[[ $win_x,$win_y == 515,137 ]] || fail "window frame is at $win_x,$win_y, expected 515,137"
border=$(((win_w - client_w) / 2))
if [[ $win_w -le $client_w || $(((win_w - client_w) % 2)) -ne 0 || $((win_h - client_h - 2 * border)) -le 0 ]]; then
    fail "a ${win_w}x${win_h} window cannot hold a ${client_w}x${client_h} client area in a frame"
fi
client_x=$((win_x + border))
client_y=$((win_y + win_h - border - client_h))

# The client area's picture, written to $1.
client_picture() {
    import -window root -crop "${client_w}x${client_h}+${client_x}+${client_y}" +repage "$1"
}
# A digest of the client area's current picture, for wait_painted.
fingerprint() {
    import -window root -crop "${client_w}x${client_h}+${client_x}+${client_y}" -depth 8 ppm:- 2>/dev/null |
        md5sum
}
# Mouse to client point $1,$2.
pointer() {
    xdotool mousemove $((client_x + $1)) $((client_y + $2))
}

wait_painted || fail "the window kept changing for 5 s after it appeared"
client_picture "$work/start.png"
# Where the client area was computed to be, the panel's raised bevel must start: its light edge at the top
# left, its dark edge at the bottom right (client x 861, y 40), its face between.
light=$(picture_pixel "$work/start.png" 0 0)
face=$(picture_pixel "$work/start.png" 1 1)
dark=$(picture_pixel "$work/start.png" $((client_w - 1)) 40)
if [[ ! ($light -gt $face && $face -gt $dark) ]]; then
    fail "no raised panel where the client area should start (edge $light, face $face, far corner $dark)"
fi

# "노드 추가" covers client x 32..128, y 8..32.
pointer 80 20
wait_painted || fail "the window kept changing for 5 s after the pointer moved onto the button"
for click in 1 2 3; do
    before=$(fingerprint)
    xdotool click 1
    wait_painted "$before" || fail "the window did not change within 5 s after click $click$(app_output)"
done

# The picture that is kept shows the whole window, frame and all; the checks read its client area.
if [[ -z $screenshot ]]; then
    screenshot=$(mktemp --tmpdir phonebook-wine.XXXXXX.png)
fi
mkdir -p "$(dirname "$screenshot")"
import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$screenshot" ||
    fail "cannot take a screenshot of window $wid"
echo "screenshot: $screenshot"
rows=$work/rows.png
client_picture "$rows"

# The list's sunken frame: its bottom and right edges are as light as the rows and cannot be told apart.
find_list_frame "$rows" "$client_w" "$client_h"

# One row per click; kept apart from the click loop so that a lost or doubled click shows.
expected_rows=3
check_list_cells "$rows" "$reference" "$frame" "$client_w" "$client_h" "$expected_rows"
if [[ ${#problems[@]} -gt 0 ]]; then
    convert "$reference" "${screenshot%.png}.reference.png"
    fail "the list does not show a header and exactly the $expected_rows rows asked for (see $screenshot and" \
        "${screenshot%.png}.reference.png):$(printf '\n  %s' "${problems[@]}")"
fi

# Drag "성별" (header x 400..470) by small steps in front of "이름", as a hand would, and let go.
drag_y=$((header_top + header_h / 2))
pointer $((frame + 435)) "$drag_y"
xdotool mousedown 1
for x in 425 400 350 300 250 200 150 100 50 20 10 6; do
    pointer $((frame + x)) "$drag_y"
    sleep 0.03
done
before=$(fingerprint)
xdotool mouseup 1
wait_painted "$before" || fail "the window did not change within 5 s after the header drag$(app_output)"
# Off the items along the header, then down into the rows: the header shows no item under the pointer.
for x in 520 600; do
    pointer "$x" "$drag_y"
    sleep 0.03
done
pointer 600 400
wait_painted || fail "the window kept changing for 5 s after the drag"
dragged=${screenshot%.png}-dragged.png
import -window root -crop "${win_w}x${win_h}+${win_x}+${win_y}" +repage "$dragged" ||
    fail "cannot take a screenshot of window $wid"
echo "after the drag: $dragged"
client_picture "$work/dragged.png"

# Each column, header and rows, must look exactly as before, only at its new place: 성별 first, then 이름
# and 전화번호.
strip_h=$((header_h + expected_rows * row_h))
old_left=(0 200 400)
new_left=(70 270 0)
for c in "${!column_widths[@]}"; do
    convert "$rows" -crop "${column_widths[c]}x${strip_h}+$((frame + old_left[c]))+${header_top}" +repage \
        "$work/before-$c.png"
    convert "$work/dragged.png" -crop "${column_widths[c]}x${strip_h}+$((frame + new_left[c]))+${header_top}" +repage \
        "$work/after-$c.png"
    differ=$(compare -metric AE "$work/before-$c.png" "$work/after-$c.png" null: 2>&1) || true
    [[ $differ == 0 ]] || problems+=("column ${column_names[c]}: $differ pixels differ at client x $((frame + new_left[c]))")
done
if [[ ${#problems[@]} -gt 0 ]]; then
    fail "after the drag the columns are not 성별, 이름, 전화번호 (see $dragged):$(printf '\n  %s' "${problems[@]}")"
fi

# Close it the way a user does: alt+F4 to the focused window.
xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
expect_exit_zero "alt+F4"

echo "OK: header and $expected_rows rows shown, columns reordered by a drag, closed by alt+F4 with status 0"
