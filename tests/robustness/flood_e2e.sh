#!/usr/bin/env bash
# Floods the real executable with input on a private Xvfb with openbox: clicks on "노드 추가" as fast as
# xdotool sends them, then Enter and Space on the focused button, tapped and held. That every press adds
# exactly one row is proven in-process (FloodTest); this checks what only the real window system shows:
# the program drains the flood, End then shows the last rows, the last one selected at the bottom, cell for
# cell as a reference picture drawn at test time shows them, the scroll bar appeared, the program still
# answers clicks, alt+F4 ends it with status 0, and it printed nothing but known Qt noise.
# Usage: flood_e2e.sh <phonebook-executable> <list-reference-tool> [screenshot.png]
#   The list reference tool is tests/e2e/ListReference, built with the tests. The screenshot of the list's
#   end is kept (default: a new file in $TMPDIR) and its path is printed.
#   FLOOD_CLICKS (default 2000) and FLOOD_TAPS (default 500, of Enter and of Space each) size the flood.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 <phonebook-executable> <list-reference-tool> [screenshot.png]" >&2
    exit 2
fi
exe=$1
reference_tool=$2
screenshot=${3:-}
clicks=${FLOOD_CLICKS:-2000}
keys=${FLOOD_TAPS:-500}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=tests/e2e/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/x_session.sh"
# shellcheck source=tests/e2e/list_picture.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/list_picture.sh"

[[ -x $exe ]] || fail "not an executable: $exe"
[[ -x $reference_tool ]] || fail "not an executable: $reference_tool"
[[ $clicks =~ ^[1-9][0-9]*$ && $keys =~ ^[1-9][0-9]*$ ]] || fail "FLOOD_CLICKS and FLOOD_TAPS must be positive"
# The end of the list must lie past the first screenful for the checks below.
[[ $((clicks + 2 * keys)) -ge 40 ]] || fail "a flood of fewer than 40 presses does not fill the list"
for tool in Xvfb openbox xdotool xwininfo xprop xev import convert fc-list; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (see scripts/install-deps.sh)"
done
# Without a Hangul font Qt silently draws boxes, in the reference as in the window.
[[ -n $(fc-list :lang=ko family) ]] || fail "no font covering Korean is installed (e.g. fonts-nanum)"

xsession_scratch

# The window manager is what makes alt+F4 close a window.
xsession_start --wm --dbus

QT_QPA_PLATFORM=xcb "$exe" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
# shellcheck disable=SC2317 # run by wait_until
app_exited() {
    ! kill -0 "$app_pid" 2>/dev/null
}
app_output() {
    local f
    for f in app.out app.err; do
        if [[ -s $work/$f ]]; then
            printf '\n--- program %s ---\n%s' "${f#app.}" "$(tail -n 40 "$work/$f")"
        fi
    done
}
# Fails unless the program still runs.
alive() {
    app_exited && fail "the program died $1$(app_output)"
    return 0
}

wid=$(find_window Form1)
read -r client_w client_h < <(xwininfo -id "$wid" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { print w, h }')
[[ ${client_w}x${client_h} == 862x606 ]] || fail "client area is ${client_w}x${client_h}, expected 862x606"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true

# A digest of the window's current picture, for wait_painted.
fingerprint() {
    import -window "$wid" -depth 8 ppm:- 2>/dev/null | md5sum
}
shot() {
    import -window "$wid" "$work/$1.png" || fail "cannot take a screenshot of window $wid"
}
# Colours in a crop of a screenshot.
colours() {
    convert "$work/$1.png" -crop "$4x$5+$2+$3" +repage -format '%k' info:
}

# The empty list: its frame, and where a vertical scroll bar shows: a strip along the viewport's right edge,
# plain while there is none.
shot empty
find_list_frame "$work/empty.png" "$client_w" "$client_h"
rows_top=$((list_top + frame + header_h))
viewport_bottom=$((client_h - frame))
bar_x=$((client_w - frame - 10))
bar_h=$((viewport_bottom - rows_top))
[[ $(colours empty "$bar_x" "$rows_top" 10 "$bar_h") -eq 1 ]] ||
    fail "the empty list already shows something along its right edge"

# "노드 추가" covers client x 32..128, y 8..32. Hovering highlights it; let that settle first.
xdotool mousemove --window "$wid" 80 20
wait_painted || fail "the window kept changing for 5 s after the pointer moved onto the button"
started=$SECONDS
xdotool click --repeat "$clicks" --delay 1 1
alive "during $clicks clicks"
# A click gives the button the keyboard focus; Enter and Space press it, tapped and then held (the server
# repeats a held key).
xdotool key --repeat "$keys" --delay 1 Return
xdotool key --repeat "$keys" --delay 1 space
alive "during $keys Enter and $keys Space taps"
for key in Return space; do
    xdotool keydown "$key"
    sleep 1
    xdotool keyup "$key"
done
alive "while Enter and Space were held"
echo "flood sent in $((SECONDS - started)) s: $clicks clicks, $keys Enter and $keys Space taps, Enter and Space held 1 s"

# Straight behind a last burst of presses sent without pause, Tab moves to the list and End goes to its
# last row, which must come into sight at the bottom even when it shares its turn of the loop with the
# presses before it. It is selected, so its name cell turns the highlight colour: that shows End, and so all
# before it, was handled.
last_top=$((viewport_bottom - row_h))
# shellcheck disable=SC2317 # run by wait_until
last_row_selected() {
    alive "after the flood"
    shot end
    local brightness
    brightness=$(convert "$work/end.png" -crop "190x$((row_h - 4))+$((frame + 22))+$((last_top + 2))" \
        +repage -colorspace Gray -format '%[fx:round(100*mean)]' info:)
    [[ $brightness -lt 80 ]]
}
burst=()
for ((i = 0; i < 100; i++)); do
    burst+=(Return)
done
xdotool key --delay 0 "${burst[@]}" Tab End
if ! wait_until 20 last_row_selected; then
    cp "$work/end.png" "${screenshot:-$PWD/phonebook-flood-fail.png}" 2>/dev/null || true
    fail "within 20 s of the flood, End did not bring the selected last row to the bottom of the list" \
        "(see ${screenshot:-$PWD/phonebook-flood-fail.png})$(app_output)"
fi
wait_painted "" || fail "the window kept changing for 5 s after End"
shot end
if [[ -z $screenshot ]]; then
    screenshot=$(mktemp --tmpdir phonebook-flood.XXXXXX.png)
fi
mkdir -p "$(dirname "$screenshot")"
cp "$work/end.png" "$screenshot"
echo "screenshot: $screenshot"

# The rows area shows the last rows from top to bottom, the last one selected, the top one cut: as many as
# reach into it, compared cell for cell with a reference drawn on the same display.
area_w=$((client_w - 2 * frame))
area_h=$((viewport_bottom - rows_top))
rows_shown=$(((area_h + row_h - 1) / row_h))
reference=$work/reference.png
QT_QPA_PLATFORM=xcb "$reference_tool" --end "$reference" "$area_w" "$area_h" "$rows_shown" ||
    fail "cannot draw the list's reference"
check_list_cells --end "$screenshot" "$reference" "$frame" "$client_w" "$client_h" "$rows_shown"
# The scroll bar stands where the empty list was plain.
[[ $(colours end "$bar_x" "$rows_top" 10 "$bar_h") -gt 1 ]] || problems+=("no vertical scroll bar")
if [[ ${#problems[@]} -gt 0 ]]; then
    cp "$reference" "${screenshot%.png}.reference.png"
    fail "the end of the list is not as expected (see $screenshot and ${screenshot%.png}.reference.png):" \
        "$(printf '\n  %s' "${problems[@]}")"
fi

# Still answering: one more press, then a click on the top row moves the selection there.
xdotool mousemove --window "$wid" 80 20 click 1
before=$(fingerprint)
xdotool mousemove --window "$wid" 100 $((rows_top + row_h / 2)) click 1
wait_painted "$before" || fail "a click in the list changed nothing within 5 s$(app_output)"
alive "after the last click"

close_by_keyboard "$wid" 20
status=0
wait "$app_pid" || status=$?
app_pid=
[[ $status -eq 0 ]] || fail "the program exited with status $status after alt+F4$(app_output)"

# Known noise: Qt's remarks on the bare session around it (runtime directory, keyboard map, platform
# theme). Anything else on either stream is a finding, sanitizer reports included.
unknown=$(cat "$work/app.out" "$work/app.err" | grep -v -E '^QStandardPaths: |^qt\.qpa\.(xkeyboard|theme): ' ||
    true)
[[ -z $unknown ]] || fail "the program printed:$(printf '\n  %s' "$unknown")"

echo "OK: $clicks clicks and $((2 * keys)) taps drained, list scrolled to its end, closed by alt+F4 with status 0"
